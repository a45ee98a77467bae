// Renders a QML file offscreen and saves it as a PNG, so a screen can be looked at without a display:
//   velmora-screenshot FILE.qml OUT.png [--size W H] [--hover X Y] [--set NAME=VALUE]...
// The root may be an Item (shown in a view of the given size) or a Window. Any QML warning fails the run,
// and so does a fault that RenderSupport::sceneProblems finds in the item tree.
#include "RenderSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(VelmoraScreensPlugin)

using namespace RenderSupport;

int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    prepareRendering();

    QStringList args = app.arguments().mid(1);
    QSize size(1200, 900);
    std::optional<QPointF> hover;
    QVariantMap properties;
    QStringList positional;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if ((a == u"--size" || a == u"--hover") && args.size() >= 2) {
            const double x = args.takeFirst().toDouble();
            const double y = args.takeFirst().toDouble();
            if (a == u"--size")
                size = QSize(int(x), int(y));
            else
                hover = QPointF(x, y);
        } else if (a == u"--set" && !args.isEmpty()) {
            const QString pair = args.takeFirst();
            properties.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        } else
            positional << a;
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: velmora-screenshot FILE.qml OUT.png [--size W H] [--hover X Y] "
                             "[--set NAME=VALUE]...\n");
        return 2;
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties(properties);
    engine.load(QUrl::fromLocalFile(positional[0]));
    if (engine.rootObjects().isEmpty())
        return 1;
    QObject *root = engine.rootObjects().first();

    std::unique_ptr<QQuickView> view;
    QQuickWindow *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        auto *item = qobject_cast<QQuickItem *>(root);
        if (!item) {
            std::fprintf(stderr, "the root of %s is neither an Item nor a Window\n",
                         qPrintable(positional[0]));
            return 1;
        }
        view = std::make_unique<QQuickView>(&engine, nullptr);
        view->setColor(Qt::black);
        item->setParentItem(view->contentItem());
        item->setSize(size);
        view->resize(size);
        window = view.get();
    } else {
        window->resize(size);
    }
    window->show();
    settle(300);
    if (hover) {
        QMouseEvent move(QEvent::MouseMove, *hover, window->mapToGlobal(*hover), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QGuiApplication::sendEvent(window, &move);
        settle(500);
    }
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(positional[1])) {
        std::fprintf(stderr, "could not grab or save %s\n", qPrintable(positional[1]));
        return 1;
    }
    // The picture's own expectations, read from the item tree.
    auto *rootItem = qobject_cast<QQuickItem *>(root);
    const QStringList problems = sceneProblems(rootItem ? rootItem : window->contentItem());
    for (const QString &problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    if (!problems.isEmpty())
        return 1;
    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s) while rendering %s\n", qmlWarningCount(),
                     qPrintable(positional[0]));
        return 1;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(positional[1]), image.width(), image.height());
    return 0;
}
