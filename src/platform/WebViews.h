#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// The one way in to web views, for every window and page that shows one: the engine's
// library is loaded on first use, and its first call learns every callback scheme the app
// may need (it cannot learn more later), whichever web view opens first.
class WebViews : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Schemes that end a sign-in; known before the first web view opens.
    static void registerCallbackSchemes(const QStringList &schemes);
    // Loads the engine and hands it the known schemes once. False when the engine cannot
    // load: no web view can open in this run.
    Q_INVOKABLE static bool prepare();
    // Whether a web view of a page may follow `url`: the page itself only to a web address
    // (http or https), a frame inside it also to what the engine makes of its own (about:,
    // data:, blob:). Any other scheme belongs to another program and is never followed.
    Q_INVOKABLE static bool mayFollow(const QUrl &url, bool mainFrame);
};
