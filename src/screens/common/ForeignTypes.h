/*
 * Makes classes of lower layers known to QML without adding macros to their own headers. Each
 * wrapper struct is an empty gadget that only carries registration macros: QML_FOREIGN names the
 * real class, and the other macros set its QML name and whether QML may create it, use it as a
 * singleton or only receive it. The wrappers have no data or behaviour, so a new type needs just
 * its header and another such struct.
 */
#pragma once

#include "AuthStore.h"
#include "Clipboard.h"
#include "ContentMapStore.h"
#include "DiscussionPreview.h"
#include "FirestoreManager.h"
#include "FlowLayout.h"
#include "HostedAuthUser.h"
#include "LinkOpener.h"
#include "ListFocusOrder.h"
#include "LiveNow.h"
#include "MarkupDocument.h"
#include "SoftShadow.h"
#include "SymbolIcon.h"
#include "UpdateChecker.h"
#include "WatchHistoryStore.h"
#include "WebViews.h"

#include <QtQml/qqmlregistration.h>

// The types of the layers below the screens that QML names. Those layers carry no QML macro,
// so each is registered here, under its own name, with how QML may use it.

// ---- platform ----

struct HostedAuthUserQml
{
    // QML value type names start with a lower-case letter, unlike the element names below.
    Q_GADGET
    QML_FOREIGN(HostedAuthUser)
    QML_VALUE_TYPE(hostedAuthUser)
    QML_UNCREATABLE("Reported by the hosted authentication service")
};

// Without the explicit name the element would be called ClipboardQml, after the struct. As a
// singleton it is used by name and not declared as an object.
struct ClipboardQml
{
    Q_GADGET
    QML_FOREIGN(Clipboard)
    QML_NAMED_ELEMENT(Clipboard)
    QML_SINGLETON
};

struct LiveNowQml
{
    // QML can still use the type for properties, but declaring an object of it is an error that
    // shows this text.
    Q_GADGET
    QML_FOREIGN(LiveNow)
    QML_NAMED_ELEMENT(LiveNow)
    QML_UNCREATABLE("The app owns the one LiveNow.")
};

struct WebViewsQml
{
    Q_GADGET
    QML_FOREIGN(WebViews)
    QML_NAMED_ELEMENT(WebViews)
    QML_SINGLETON
};

// ---- stores ----

struct AuthStoreQml
{
    Q_GADGET
    QML_FOREIGN(AuthStore)
    QML_NAMED_ELEMENT(AuthStore)
    QML_UNCREATABLE("Created by the app object")
};

struct ContentMapStoreQml
{
    Q_GADGET
    QML_FOREIGN(ContentMapStore)
    QML_NAMED_ELEMENT(ContentMapStore)
    QML_UNCREATABLE("Created by the app object")
};

struct FirestoreManagerQml
{
    Q_GADGET
    QML_FOREIGN(FirestoreManager)
    QML_NAMED_ELEMENT(FirestoreManager)
    QML_UNCREATABLE("Created by the app object")
};

struct WatchHistoryStoreQml
{
    Q_GADGET
    QML_FOREIGN(WatchHistoryStore)
    QML_NAMED_ELEMENT(WatchHistoryStore)
    QML_UNCREATABLE("Created by the app object")
};

// ---- update ----

struct UpdateCheckerQml
{
    Q_GADGET
    QML_FOREIGN(UpdateChecker)
    QML_NAMED_ELEMENT(UpdateChecker)
    QML_UNCREATABLE("Created by the app object")
};

// ---- design ----

struct FlowLayoutQml
{
    // Neither a singleton nor uncreatable, so QML can declare its own instances, which requires a
    // default constructor.
    Q_GADGET
    QML_FOREIGN(FlowLayout)
    QML_NAMED_ELEMENT(FlowLayout)
};

struct LinkOpenerQml
{
    Q_GADGET
    QML_FOREIGN(LinkOpener)
    QML_NAMED_ELEMENT(LinkOpener)
    QML_SINGLETON
};

struct ListFocusOrderQml
{
    Q_GADGET
    QML_FOREIGN(ListFocusOrder)
    QML_NAMED_ELEMENT(ListFocusOrder)
    QML_SINGLETON
};

struct MarkupDocumentQml
{
    Q_GADGET
    QML_FOREIGN(MarkupDocument)
    QML_NAMED_ELEMENT(MarkupDocument)
};

struct SoftShadowQml
{
    Q_GADGET
    QML_FOREIGN(SoftShadow)
    QML_NAMED_ELEMENT(SoftShadow)
};

struct SymbolIconQml
{
    Q_GADGET
    QML_FOREIGN(SymbolIcon)
    QML_NAMED_ELEMENT(SymbolIcon)
    QML_SINGLETON
};

struct DiscussionPreviewQml
{
    Q_GADGET
    QML_FOREIGN(DiscussionPreview)
    QML_VALUE_TYPE(discussionPreview)
    QML_UNCREATABLE("Made by the player page")
};
