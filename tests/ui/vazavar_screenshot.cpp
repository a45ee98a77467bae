// Renders the Vaza Var topic list against a loopback site and saves a PNG:
//   velmora-vazavar-screenshot loaded|empty|error|scroll|claim|composer OUT.png [--count N]
// "scroll" loads N topics page by page while scrolling to the end and prints the frame times.
// "claim" and "composer" open the sheets on the sample site and save one picture per state
// beside OUT.png (OUT-invalid.png, OUT-checking.png, ...).
#include "APIClient.h"
#include "Clock.h"
#include "CreateTopicViewModel.h"
#include "FakeSite.h"
#include "HandleClaimViewModel.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "VazaVarViewModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using namespace RenderSupport;

// Hues step by 67 degrees, so the five avatars used here (n from 0 to 4) get hues 0, 67, 134, 201
// and 268 and can be told apart.
QByteArray avatarPng(int n)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 67) % 360, 140, 170));
    return pngBytes(image);
}

// Builds a topic from its index alone, apart from the time. Each field varies with a different
// remainder of i, so a short list already mixes long titles, negative votes, and missing names,
// photos and previews. Topic 0 is the pinned one.
QJsonObject topic(int i, const QDateTime &now)
{
    // The null entry leaves topics with i % 6 == 4 without a category key, which shows how the
    // list draws a topic that has none.
    static const char *categories[] = {"episodes", "general", "hot_take", "updates", nullptr, "music"};
    // Ages grow with the square of i: topic 0 is 10 minutes old, topic 2 is 50 minutes and topic
    // 10 is 1010 minutes. Votes cycle through positive, zero and negative, for example 12, 0, -3,
    // 15.
    QJsonObject t{{"id", 1000 + i},
                  {"uid", i % 7 == 3 ? QStringLiteral("bot_news") : QStringLiteral("member-%1").arg(i % 5)},
                  {"title", i % 4 == 1
                                ? QStringLiteral("Topic %1: which riff from the last three episodes would "
                                                 "you put on a mixtape for a long night drive?")
                                      .arg(i + 1)
                                : QStringLiteral("Topic %1: best live set of the season").arg(i + 1)},
                  {"vote_score", (i % 3 == 2) ? -3 : (i % 3 == 1 ? 0 : 12 + i)},
                  {"comment_count", 3 * i % 41},
                  {"view_count", 412 + 37 * i},
                  {"created_at", now.addSecs(-600 * (i * i + 1)).toString(Qt::ISODate)},
                  {"is_pinned", i == 0},
                  {"is_top_contributor", i % 5 == 0}};
    if (const char *c = categories[i % 6])
        t.insert("category", QString::fromLatin1(c));
    if (i % 4 != 2)
        t.insert("body_preview", QStringLiteral("I keep coming back to the one with the three-guitar jam at "
                                                "the end, and the crowd singing the bridge back at them…"));
    // Three naming cases come out of this: a display name, only a handle (i = 4, 10), or neither
    // (i = 1, 7), where the view has just the uid.
    if (i % 3 != 1)
        t.insert("display_name", QStringLiteral("Mara Stone %1").arg(i % 5));
    else if (i % 2 == 0)
        t.insert("handle", QStringLiteral("riffwarden%1").arg(i));
    // The remainder by 5 must stay within the five avatar files that installSite serves.
    if (i % 4 != 3)
        t.insert("photo_url", QStringLiteral("/avatars/%1.png").arg(i % 5));
    return t;
}

void installSite(FakeSite &site, const QString &mode, int count)
{
    // Taken once and copied into the handler, so topics on later pages are dated from the same
    // moment as those on the first, however long the scrolling lasts.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    site.setHandler("GET", "/api/vazavar/topics.php", [mode, count, now](const RecordedRequest &r) {
        if (mode == u"error")
            return FakeReply::json(R"({"ok":false,"error":"Unavailable"})", 503);
        const int total = mode == u"empty" ? 0 : count;
        // A missing or unreadable page number converts to 0 and is raised to 1.
        const int page = std::max(1, r.query.value("page").toInt());
        QJsonArray topics;
        // Pages hold 20 topics and the last may be shorter: with 45 topics, page 3 covers indexes
        // 40 to 44. A page past the end gives an empty array.
        for (int i = (page - 1) * 20; i < std::min(total, page * 20); ++i)
            topics.append(topic(i, now));
        // Rounds up, so 45 topics make (45 + 19) / 20 = 3 pages. An empty list still reports one
        // page.
        const int pages = std::max(1, (total + 19) / 20);
        return FakeReply::json(
            QJsonDocument(QJsonObject{{"topics", topics}, {"page", page}, {"pages", pages}, {"total", total}})
                .toJson(QJsonDocument::Compact));
    });
    for (int n = 0; n < 5; ++n)
        site.setReply("GET", QStringLiteral("/avatars/%1.png").arg(n),
                      FakeReply{200, avatarPng(n), {{"Content-Type", "image/png"}}});
}

// Puts the state before the extension: "shot.png" with "error" gives "shot-error.png". The path
// therefore needs a dot in its file name.
QString besides(const QString &out, const QString &state)
{
    QString path = out;
    return path.insert(path.lastIndexOf(u'.'), u'-' + state);
}

// Lets the scene settle before the grab so that running changes can finish. False means that
// either the grab or the file write failed.
bool save(QQuickView &view, const QString &path)
{
    settle(300);
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(path))
        return false;
    std::printf("saved %s\n", qPrintable(path));
    return true;
}

// The sheet's model, once the view has opened it.
template <typename T> T *sheetModel(QQuickView &view, const char *name)
{
    T *model = nullptr;
    // The sheet appears some time after its flag is set, so the lookup is repeated until both the
    // sheet and its model exist. The result of the wait needs no check, because model is still
    // null if they never turned up.
    settleUntil([&] {
        QObject *sheet = view.rootObject()->findChild<QObject *>(QString::fromLatin1(name));
        model = sheet ? sheet->property("model").value<T *>() : nullptr;
        return model != nullptr;
    });
    return model;
}

// Each status of the handle claim, and a refused save.
bool renderClaim(QQuickView &view, FakeSite &site, VazaVarViewModel &model, const QString &out)
{
    site.setHandler("GET", "/api/vazavar/check-handle.php", [](const RecordedRequest &r) {
        FakeReply reply =
            FakeReply::json(r.query.value("handle").startsWith(u"riffwarden") ? R"({"available":false})"
                                                                              : R"({"available":true})");
        // The 60 second delay keeps the check unanswered long enough for the Checking state to be
        // pictured. The other handles are answered at once.
        reply.delayMs = r.query.value("handle") == u"slow_riffs" ? 60'000 : 0;
        return reply;
    });
    site.setReply("POST", "/api/vazavar/save-handle.php", FakeReply::json(R"({"ok":false})", 500));
    model.setShowHandleClaim(true);
    auto *claim = sheetModel<HandleClaimViewModel>(view, "handleClaimSheet");
    if (!claim)
        return false;
    // The available handle comes last, so it is the one in the model when claim() is called after
    // the loop.
    const std::pair<const char *, HandleClaimViewModel::Status> states[] = {
        {"ab-c", HandleClaimViewModel::Invalid},
        {"slow_riffs", HandleClaimViewModel::Checking},
        {"riffwarden", HandleClaimViewModel::Taken},
        {"doom_pilgrim", HandleClaimViewModel::Available},
    };
    for (const auto &[handle, status] : states) {
        claim->setHandle(QString::fromLatin1(handle));
        // The status is copied into the lambda by name because not every compiler lets a lambda
        // capture a structured binding directly.
        if (!settleUntil([&, status = status] { return claim->status() == status; }))
            return false;
        // Pictures are named after the handle typed, for example OUT-slow_riffs.png for the
        // Checking state.
        if (!save(view, besides(out, QString::fromLatin1(handle))))
            return false;
    }
    claim->claim();
    if (!settleUntil([&] { return !claim->isSaving(); }) ||
        !save(view, besides(out, QStringLiteral("error"))))
        return false;
    return true;
}

// The composer with three photos and the mention panel open, then a failed post.
bool renderComposer(QQuickView &view, FakeSite &site, VazaVarViewModel &model, const QString &out)
{
    // The photo files live in this directory, which is deleted when the function returns, so it
    // has to outlast every step that may read them.
    QTemporaryDir dir;
    QList<QUrl> photos;
    for (int i = 0; i < 3; ++i) {
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(20 + 90 * i, 160, 180));
        const QString path = dir.filePath(QStringLiteral("photo%1.png").arg(i));
        if (!image.save(path))
            return false;
        photos.append(QUrl::fromLocalFile(path));
    }
    model.setShowCreateTopic(true);
    auto *composer = sheetModel<CreateTopicViewModel>(view, "createTopicSheet");
    if (!composer)
        return false;
    composer->setCategoryIndex(3);
    composer->setTitle(QStringLiteral("Albums of the year so far"));
    composer->photos()->addFiles(photos);
    // The text ends in an unfinished mention, which is what opens the suggestion panel awaited
    // below.
    composer->setTopicBody(QStringLiteral("Half way through the year: which records stuck? Asking @ri"));
    // Photos and suggestions arrive independently, so both are awaited before the first picture.
    if (!settleUntil([&] { return composer->mentions()->isVisible() && composer->photos()->count() == 3; }))
        return false;
    if (!save(view, besides(out, QStringLiteral("suggestions"))))
        return false;
    composer->mentions()->choose(0);
    site.setReply("POST", "/api/vazavar/create-topic.php", FakeReply::json(R"({"ok":false})", 500));
    composer->submit();
    if (!settleUntil([&] { return composer->errorMessage().has_value(); }))
        return false;
    // Scrolled to the end, where the photos and the error are.
    if (auto *scroller = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("composerScroller"))) {
        // The end of the content is its height less the visible height: 1400 px of content in a
        // 900 px area gives contentY 500. If no scroller is found, the picture is taken
        // unscrolled.
        auto *flickable = scroller->property("contentItem").value<QQuickItem *>();
        flickable->setProperty("contentY",
                               flickable->property("contentHeight").toReal() - flickable->height());
    }
    return save(view, besides(out, QStringLiteral("error")));
}

} // namespace

// Returns 0 on success, 1 when setup, rendering or saving fails and 2 on wrong usage.
int main(int argc, char *argv[])
{
    // Must run before the application object exists, since Qt chooses its platform plugin while
    // constructing it.
    preferOffscreen();
    QGuiApplication app(argc, argv);
    // Sends standard paths to Qt's test locations, so a run leaves the user's own settings and
    // caches alone.
    QStandardPaths::setTestModeEnabled(true);
    prepareRendering();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: velmora-vazavar-screenshot loaded|empty|error|scroll OUT.png [--count N]\n");
        return 2;
    }
    const QString mode = args[1];
    // Index 0 is the program name and -1 means the option is absent, so both fall back to 60, as
    // does "--count" with no value after it.
    const int countAt = int(args.indexOf(QStringLiteral("--count")));
    const int count = countAt > 0 && countAt + 1 < args.size() ? args[countAt + 1].toInt() : 60;

    // Site, network, client, model and view are declared in order of dependence. Destruction runs
    // in reverse, so the view goes before the model it shows.
    FakeSite site;
    if (!site.start())
        return 1;
    const bool sheets = mode == u"claim" || mode == u"composer";
    if (sheets)
        SampleSite::install(site, QStringLiteral(VELMORA_SAMPLE_DIR));
    installSite(site, mode, count);
    QNetworkAccessManager network;
    // The lambda captures nothing on purpose: a coroutine does not keep its lambda's captures
    // alive once the lambda object is gone.
    const TokenProvider token = []() -> QCoro::Task<QString> { co_return QStringLiteral("sample-token"); };
    // Only the sheet modes act as a signed-in member. The others get an empty provider, with which
    // the client refuses authenticated calls.
    APIClient client(site.apiBaseUrl(), QStringLiteral("key"), &network, sheets ? token : TokenProvider(),
                     SystemClock::instance());
    VazaVarViewModel model(&client, SystemClock::instance(), site.baseUrl(), nullptr);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Set before setSource, because that call creates the root object and the model has to be
    // there from the start.
    view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(17, 17, 17));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/VazaVarView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1200, 900);
    view.show();
    settle(1500);
    if (mode == u"loaded") {
        model.selectTopic(1);
        settle(300);
    }

    if (mode == u"claim" || mode == u"composer") {
        const bool ok = mode == u"claim" ? renderClaim(view, site, model, args[2])
                                         : renderComposer(view, site, model, args[2]);
        // A QML warning fails the sheet modes even when every picture was saved.
        return ok && qmlWarningCount() == 0 ? 0 : 1;
    }

    if (mode == u"scroll") {
        auto *list = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("topicList"));
        QList<qint64> frames;
        QElapsedTimer frameTimer;
        QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
            // The first frame only starts the timer, so each entry is the time between two frames.
            if (frameTimer.isValid())
                frames.append(frameTimer.nsecsElapsed());
            frameTimer.restart();
        });
        // Scroll steadily, 40 px a frame, until every topic is loaded and the end is shown.
        for (int step = 0; step < 40000; ++step) {
            const qreal contentHeight = list->property("contentHeight").toReal();
            const qreal y = list->property("contentY").toReal();
            // A list view may move its origin while it estimates item heights, so originY is added
            // to find the real end.
            const qreal end = contentHeight - list->height() + list->property("originY").toReal();
            // Reaching the end is not enough, since another page may still be loading. The 1 px
            // margin allows for fractional positions, and the step limit ends the loop if topics
            // stop coming.
            if (model.topicList().size() >= count && y >= end - 1)
                break;
            list->setProperty("contentY", std::min(y + 40, end));
            // Asks for a frame even when contentY did not change, as happens while waiting at the
            // end for the next page.
            view.update();
            settle(16);
        }
        // Sorting makes the percentiles plain lookups: with 200 frames the median is entry 100 and
        // the 95th percentile entry 190. Times are in nanoseconds, hence the division by 1e6.
        std::sort(frames.begin(), frames.end());
        if (!frames.isEmpty()) {
            double sum = 0;
            for (qint64 f : frames)
                sum += f;
            std::printf("%d topics, %lld frames: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                        int(model.topicList().size()), qlonglong(frames.size()), sum / frames.size() / 1e6,
                        frames.at(frames.size() / 2) / 1e6, frames.at(frames.size() * 95 / 100) / 1e6,
                        frames.last() / 1e6);
        }
    }
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(args[2]))
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    return 0;
}
