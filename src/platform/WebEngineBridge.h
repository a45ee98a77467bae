#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QUrl;

// The web engine lives in a library of its own that is loaded when the first web view is
// about to open, so a run that never shows one neither maps nor initialises it. This is
// the table of what the app asks of that library.
struct WebEngineBridge
{
    // Known to the engine's URL parser before its first view starts; later calls are ignored
    // by the engine, so every scheme the app may need goes in the first call.
    void (*registerSchemes)(const QStringList &schemes);
    // Routes navigations to `scheme` in the profile of `webView` (a WebEngineView) to
    // `onCallback`, loading nothing. The route lives as long as `context`. False when the
    // view has no profile.
    bool (*routeScheme)(QObject *webView, const QByteArray &scheme, QObject *context,
                        std::function<void(const QUrl &)> onCallback);

    // Loads the library once (next to the program, then in its library folder); null with a
    // warning when it is missing or not ours.
    static const WebEngineBridge *load();
    // Where load() looks first; for programs that do not sit next to it (tests).
    static void setLibraryPath(const QString &path);
};

// The one symbol the library exports.
#define VELMORA_WEBENGINE_BRIDGE_SYMBOL "velmora_webengine_bridge"
