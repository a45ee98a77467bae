// The physical limit for the episode page: a window holding one web view on the page the
// player shows, the embedded player of a site (bare_webview SITE_ORIGIN VIDEO_ID), measured
// beside the app by tools/bench-player-memory.sh. The page is the player's own: the platform's
// player in a frame filling the width.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bare_webview SITE_ORIGIN VIDEO_ID\n");
        return 2;
    }
    const QString html = QStringLiteral(R"(<!DOCTYPE html><html><head>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>* { margin: 0; padding: 0; } html, body { background: #111; overflow: hidden; height: 100%; }
.container { position: relative; width: 100%; padding-bottom: 56.25%; }
iframe { position: absolute; top: 0; left: 0; width: 100%; height: 100%; border: none; }</style>
</head><body><div class="container"><iframe src="%1/embed/%2?autoplay=1&rel=0&modestbranding=1"
allow="autoplay; encrypted-media; picture-in-picture" allowfullscreen></iframe></div></body></html>
)")
                             .arg(args.at(1), args.at(2));
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("pageHtml"), html);
    engine.rootContext()->setContextProperty(QStringLiteral("pageBase"), QUrl(args.at(1)));
    engine.loadData(R"(
        import QtQuick
        import QtWebEngine
        Window {
            width: 1440; height: 900; visible: true; color: "#111111"; title: "bare web view"
            WebEngineView {
                anchors.fill: parent
                settings.playbackRequiresUserGesture: false
                Component.onCompleted: loadHtml(pageHtml, pageBase)
            }
        }
    )");
    return app.exec();
}
