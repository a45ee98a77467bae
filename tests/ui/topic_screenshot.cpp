// Renders the topic page on its real model against the sample site and saves a PNG:
//   velmora-topic-screenshot loading|error|full|locked|signedout|thread OUT.png [--scrolled] [--tall]
// "thread" is a member's view of the comments: a reaction given, the inline editor open, a
// failed post's message and a draft in the composer.
// Fails on any QML warning.
#include "PlayerFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "TopicDetailViewModel.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace RenderSupport;

int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    prepareRendering();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: velmora-topic-screenshot loading|error|full|locked|signedout OUT.png\n");
        return 2;
    }
    const QString mode = args[1];
    PlayerFixture f;
    SampleSite::install(f.site, QStringLiteral(VELMORA_SAMPLE_DIR));
    if (mode == u"loading")
        f.site.setReply("GET", "/api/vazavar/topic.php", FakeReply::json("{}").held());
    else if (mode == u"error")
        f.site.setReply("GET", "/api/vazavar/topic.php", FakeReply::json(R"({"error":"Not found"})", 404));
    if (mode != u"signedout" && mode != u"locked" && !f.signIn())
        return 1;
    const qint64 topicId = mode == u"locked" ? 102 : 101;
    TopicDetailViewModel model({f.client.get(), f.store.get(), f.settings->siteBaseURL()}, topicId,
                               {true, true, true});

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/TopicDetailView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1000, args.contains(QStringLiteral("--tall")) ? 2400 : 900);
    view.show();
    settle(1500);
    if (mode == u"thread") {
        f.site.setReply("POST", "/api/vazavar/comment.php",
                        FakeReply::json(R"({"ok":false,"error":"Slow down a little"})"));
        model.setNewCommentText(QStringLiteral("Draft about @theo"));
        model.postCommentAction();
        model.reactToCommentAction(7002, QStringLiteral("fire"));
        model.startEditing(2);
        settle(800);
        auto *page = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("topicPage"));
        auto *composer = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("composer"));
        page->setProperty("keepsTop", false);
        page->setProperty(
            "contentY",
            composer->mapToItem(page->property("contentItem").value<QQuickItem *>(), QPointF()).y() - 20);
        settle(500);
    }
    if (args.contains(QStringLiteral("--scrolled"))) {
        auto *page = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("topicPage"));
        page->setProperty("keepsTop", false);
        page->setProperty("contentY", page->property("originY").toReal() +
                                          page->property("contentHeight").toReal() - page->height());
        settle(500);
    }
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(args[2]))
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    return qmlWarningCount() == 0 ? 0 : 1;
}
