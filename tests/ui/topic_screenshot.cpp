// Renders the topic page on its real model against the sample site and saves a PNG:
//   velmora-topic-screenshot loading|error|full|locked|signedout|thread|scroll OUT.png [--scrolled] [--tall]
// "scroll" loads 500 comments with markup and prints the frame times of a steady scroll to
// the end.
// "thread" is a member's view of the comments: a reaction given, the inline editor open, a
// failed post's message and a draft in the composer.
// --menu topic|comment|share opens, as from the keyboard, the topic card's menu, the first
// comment's menu or the share menu.
// Fails on any QML warning.
#include "PlayerFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "TopicDetailViewModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace RenderSupport;

// Sets the site's replies for the chosen mode, signs in where the mode needs a member, then builds
// the model and the view over it. Thread editing, scrolling, timing and menus are optional steps
// on the loaded page, in that order, and one picture is taken at the end. Exit code 2 means too
// few arguments, 1 a failed step, a symbol problem or a QML warning.
int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    prepareRendering();
    const QStringList args = app.arguments();
    // Only a minimum is checked because the options come after the mode and the output path, which
    // must stay first and second.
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
    if (mode == u"scroll") {
        QJsonArray comments;
        // The remainders vary the rows in a fixed pattern, so every run scrolls the same content.
        // Comment 12 gets depth 2, member 5, a score of -2 and no replies. Scores run from -3 to
        // 7, so negative ones are drawn too.
        for (int i = 0; i < 500; ++i)
            comments.append(QJsonObject{
                {"id", 9000 + i},
                {"depth", i % 5},
                {"uid", QStringLiteral("member-%1").arg(i % 7)},
                {"display_name", QStringLiteral("Member %1").arg(i % 7)},
                {"photo_url", QStringLiteral("/uploads/avatars/m%1.jpg").arg(i % 7)},
                {"body", QStringLiteral("Comment %1: the **second** solo, _the_ crowd and @theomarsh at the "
                                        "front.\n> a quote\n- a point\n- another point")
                             .arg(i)},
                {"vote_score", i % 11 - 3},
                {"reply_count", i % 3},
                {"created_at", "2024-05-01T18:30:05Z"}});
        // The reply says there is one page, so all 500 comments arrive at once and no further
        // loading disturbs the timing.
        f.site.setReply(
            "GET", "/api/vazavar/comments.php",
            FakeReply::json(
                QJsonDocument(QJsonObject{{"comments", comments}, {"total", 500}, {"page", 1}, {"pages", 1}})
                    .toJson(QJsonDocument::Compact)));
    }
    // The mode tests come first, so signIn is not called for "signedout" and "locked". In the
    // other modes a failed sign-in ends the run.
    if (mode != u"signedout" && mode != u"locked" && !f.signIn())
        return 1;
    const qint64 topicId = mode == u"locked" ? 102 : 101;
    // Built after the replies and the sign-in, so its requests meet both, and before the view,
    // which is destroyed first and so never outlives it.
    TopicDetailViewModel model({f.client.get(), f.store.get(), f.settings->siteBaseURL(), &f.clock}, topicId,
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
    // A fixed pause and not a wait for the load to end, because in "loading" mode the held answer
    // never comes.
    settle(1500);
    if (mode == u"thread") {
        // The refusal must be set before postAction sends the draft. It is what produces the error
        // message in this scene.
        f.site.setReply("POST", "/api/vazavar/comment.php",
                        FakeReply::json(R"({"ok":false,"error":"Slow down a little"})"));
        model.comments()->composer()->setText(QStringLiteral("Draft about @theo"));
        model.comments()->postAction();
        model.comments()->reactAction(7002, QStringLiteral("fire"));
        model.comments()->startEditing(2);
        settle(800);
        auto *page = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("topicPage"));
        auto *composer = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("composer"));
        // Every place here that moves the page turns keepsTop off before writing contentY. Keep
        // the two together and in this order.
        page->setProperty("keepsTop", false);
        // The composer's top is mapped into the list's content, the coordinates contentY uses. A
        // top at 1250 gives 1230, which leaves 20 px above it.
        page->setProperty(
            "contentY",
            composer->mapToItem(page->property("contentItem").value<QQuickItem *>(), QPointF()).y() - 20);
        settle(500);
    }
    if (args.contains(QStringLiteral("--scrolled"))) {
        auto *page = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("topicPage"));
        page->setProperty("keepsTop", false);
        // A list's content need not start at 0, so originY belongs in the sum. An origin of -200,
        // a height of 3000 and a view of 900 give 1900 as the last position.
        page->setProperty("contentY", page->property("originY").toReal() +
                                          page->property("contentHeight").toReal() - page->height());
        settle(500);
    }
    if (mode == u"scroll") {
        auto *page = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("topicPage"));
        page->setProperty("keepsTop", false);
        QList<qint64> frames;
        QElapsedTimer frameTimer;
        // The frame counter goes with this scope, before the list and the timer it writes to.
        QObject counter;
        // Measures the time between swaps, so the first swap only starts the timer and adds no
        // value. With counter as the context object the lambda runs in that object's thread, even
        // if the signal comes from a render thread, so the list is not touched from two threads.
        QObject::connect(&view, &QQuickWindow::frameSwapped, &counter, [&] {
            if (frameTimer.isValid())
                frames.append(frameTimer.nsecsElapsed());
            frameTimer.restart();
        });
        // 40 px a frame until the end is shown.
        for (int step = 0; step < 100000; ++step) {
            // Both values are read anew at each step, since a list estimates its content height
            // and corrects it as rows are created.
            const qreal y = page->property("contentY").toReal();
            const qreal end = page->property("originY").toReal() + page->property("contentHeight").toReal() -
                              page->height();
            // One pixel of tolerance ends the loop when rounding keeps the position just short of
            // the end.
            if (y >= end - 1)
                break;
            // The minimum keeps the last step from overshooting: from 980 with the end at 1000 it
            // moves 20 px, not 40.
            page->setProperty("contentY", std::min(y + 40, end));
            // Asks for a frame even if the move alone would not cause one. The pause after it runs
            // the event loop, so the frame can be drawn.
            view.update();
            settle(16);
        }
        // Sorted so that the median and the percentile can be read by index. With 200 frames they
        // are at 100 and 190, and 95 hundredths of the size stays below it, so the index is valid
        // for any list that is not empty. Dividing by 1e6 turns nanoseconds into milliseconds.
        std::sort(frames.begin(), frames.end());
        if (!frames.isEmpty()) {
            double sum = 0;
            for (qint64 frame : frames)
                sum += frame;
            std::printf("%d comments, %lld frames: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                        model.comments()->rows()->rowCount(), qlonglong(frames.size()),
                        sum / frames.size() / 1e6, frames.at(frames.size() / 2) / 1e6,
                        frames.at(frames.size() * 95 / 100) / 1e6, frames.last() / 1e6);
        }
    }
    // indexOf gives -1 when the option is absent. An option without a word after it is ignored, so
    // the read of the next argument stays in range.
    if (const qsizetype at = args.indexOf(QStringLiteral("--menu")); at > 0 && at + 1 < args.size()) {
        const QString menu = args.at(at + 1);
        QQuickItem *root = view.rootObject();
        if (menu == u"share") {
            // Emits the button's signal by name, so the menu opens without a pointer position.
            QMetaObject::invokeMethod(root->findChild<QQuickItem *>(QStringLiteral("shareButton")),
                                      "clicked");
        } else if (menu == u"topic") {
            // Untyped parameters of a QML function are QVariants to C++, so the arguments must be
            // passed as that type or the call does not match.
            QMetaObject::invokeMethod(root->findChild<QQuickItem *>(QStringLiteral("topicCard")), "openMenu",
                                      Q_ARG(QVariant, 24), Q_ARG(QVariant, 24));
        } else {
            // Any word other than "share" or "topic" ends up here and opens the first comment's
            // menu.
            auto *page = root->findChild<QQuickItem *>(QStringLiteral("topicPage"));
            page->setProperty("keepsTop", false);
            // Puts the end of the header 300 px below the top of the view, so the first comment
            // has room. An origin of -800 and a header of 800 give -300. The pause after it lets
            // the list create the rows now in view.
            page->setProperty("contentY", page->property("originY").toReal() +
                                              page->property("headerItem").value<QQuickItem *>()->height() -
                                              300);
            settle(500);
            // The rows live under the list's content, not among the root's objects.
            QQuickItem *row = nullptr;
            // The order of the children need not follow the order of the rows, so the index is
            // tested and not the position.
            for (auto *item : page->property("contentItem").value<QQuickItem *>()->childItems())
                if (item->objectName() == u"commentRow" && item->property("index").toInt() == 0)
                    row = item;
            if (!row)
                return 1;
            QMetaObject::invokeMethod(row, "openMenu", Q_ARG(QVariant, 60), Q_ARG(QVariant, 12));
        }
        settle(800);
    }
    const QImage image = view.grabWindow();
    // The picture is written before the symbols and warnings are counted, so a run that fails on
    // those still leaves it.
    if (image.isNull() || !image.save(args[2]))
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    const int symbolFaults = printSymbolProblems(view.rootObject());
    return qmlWarningCount() == 0 && symbolFaults == 0 ? 0 : 1;
}
