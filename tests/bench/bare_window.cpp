// The physical limits for start-up: a bare Qt Quick Controls window of the app's size, measured
// beside the app by tools/bench-startup.sh. "bare_window text" shows one line of text, so it
// also loads the fonts and the glyph machinery every window with text needs; without it the
// window draws its colour alone, a lower floor than any app with text can reach.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool text = QGuiApplication::arguments().contains(QStringLiteral("text"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData(text ? QByteArray(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        ApplicationWindow {
            width: 1440; height: 900; visible: true; color: "#111111"; title: "bare"
            Label { x: 24; y: 24; text: "Velmora"; color: "#eeeeee"; font.pixelSize: 15 }
        }
    )")
                         : QByteArray(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        ApplicationWindow { width: 1440; height: 900; visible: true; color: "#111111"; title: "bare" }
    )"));
    return app.exec();
}
