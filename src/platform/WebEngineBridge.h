#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QObject;

// The web engine lives in a library of its own that is loaded when the first web view is
// about to open, so a run that never shows one neither maps nor initialises it. This is
// the table of what the app asks of that library.
struct WebEngineBridge
{
    // Known to the engine's URL parser before its first view starts; later calls are ignored
    // by the engine, so every scheme the app may need goes in the first call.
    void (*registerSchemes)(const QStringList &schemes);
    // Makes every request for `scheme` in the profile of `webView` (a WebEngineView) fail,
    // so nothing loads from it and it never goes to another program. The block lives as long
    // as `context`. False when the view has no profile.
    bool (*blockScheme)(QObject *webView, const QByteArray &scheme, QObject *context);

    // Loads the library once (next to the program, then in its library folder); null with a
    // warning when it is missing or not ours.
    static const WebEngineBridge *load();
    // Where load() looks first; for programs that do not sit next to it (tests).
    static void setLibraryPath(const QString &path);
};

// The one symbol the library exports.
#define VELMORA_WEBENGINE_BRIDGE_SYMBOL "velmora_webengine_bridge"
