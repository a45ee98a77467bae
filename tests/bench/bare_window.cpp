// The physical limit for start-up: a bare Qt Quick Controls window of the same size,
// measured beside the app by tools/bench-startup.sh.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        ApplicationWindow { width: 1440; height: 900; visible: true; color: "#111111"; title: "bare" }
    )");
    return app.exec();
}
