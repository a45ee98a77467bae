#pragma once

#include <QObject>
#include <QStringList>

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
};
