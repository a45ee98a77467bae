// Renders the episode page against the sample site and saves a PNG:
//   velmora-player-screenshot loaded|bare|signedout|unavailable|comments|scroll OUT.png
// "scroll" loads 50 site and 500 mirrored comments with markup and scrolls the page to its end,
// 40 px a frame, printing the frame times.
// The page runs on its real model; "unavailable" leaves the web engine out; "comments" shows
// the end of the page, the sample site's comments under a failed post. Any QML warning, and any
// text missing, cut short or overlapping, fails the run.
#include "ExternalCommentReplyThreadModel.h"
#include "PlayerFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "WebEngineBridge.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using namespace RenderSupport;

// A comment body with the markup members use, different on every row.
QString markupBody(int n)
{
    // Every %1 takes the same number: n = 7 gives @fan_7, Night 7 and v?id=7.
    return QStringLiteral(
               "Saw them with @fan_%1 last night, {red}incredible{/red} show! **Night %1** of the tour.\n"
               "> The riff at 3:20 was __pure__ thunder\n"
               "- opener: {gold}**Into the Void**{/gold}\n"
               "- encore ~~skipped~~ played {spoiler}with a guest{/spoiler} https://example.org/v?id=%1")
        .arg(n);
}

// 50 site comments and 500 mirrored ones, half from each platform.
void installManyComments(PlayerFixture &f)
{
    // main calls this after installSite and before the model is made, so these replies are in
    // place before there is a model to ask for them. The body numbers never repeat across the
    // three lists: 0 to 49 for the site, 100 to 349 and 400 to 649 for the platforms.
    QJsonArray site, youtube, facebook;
    for (int i = 0; i < 50; ++i)
        site.append(QJsonObject{{"id", 5000 + i},
                                {"body", markupBody(i)},
                                {"display_name", QStringLiteral("Member %1").arg(i)},
                                {"posted_at", "2024-05-01 20:00:00"}});
    // Each pass adds one comment per platform, so 250 passes give 500. With the 50 above that
    // makes the 550 rows main insists on before it scrolls; change a count here and that check has
    // to follow.
    for (int i = 0; i < 250; ++i) {
        youtube.append(QJsonObject{{"yt_comment_id", QStringLiteral("yt%1").arg(i)},
                                   {"yt_user_name", QStringLiteral("@viewer%1").arg(i)},
                                   {"body", markupBody(100 + i)},
                                   {"like_count", i},
                                   {"yt_published_at", "2024-05-01T21:03:11Z"}});
        facebook.append(QJsonObject{{"fb_comment_id", QStringLiteral("fb%1").arg(i)},
                                    {"fb_user_name", QStringLiteral("Listener %1").arg(i)},
                                    {"body", markupBody(400 + i)},
                                    {"like_count", i % 7},
                                    {"fb_created_time", "2024-05-01T22:00:00+0000"}});
    }
    f.site.setReply("GET", "/api/get-site-comments.php",
                    FakeReply::json(QJsonDocument(QJsonObject{{"comments", site}}).toJson()));
    f.site.setReply(
        "GET", "/api/episode-comments.php",
        FakeReply::json(QJsonDocument(QJsonObject{{"youtube", QJsonObject{{"comments", youtube}}},
                                                  {"facebook", QJsonObject{{"comments", facebook}}}})
                            .toJson()));
}

// Scrolls `list` 40 px a frame to its end and prints the times between the frames shown.
bool timedScroll(QQuickWindow &window, QQuickItem *list)
{
    QList<qint64> frames;
    QElapsedTimer frameTimer;
    // Declared after frames and frameTimer, so it is destroyed before them and the connection ends
    // while the variables the lambda refers to still exist. As the context object it also makes Qt
    // run the lambda in this thread when the signal comes from a render thread, so the list needs
    // no lock.
    QObject receiver; // frames still queued at the end go with it
    QObject::connect(&window, &QQuickWindow::frameSwapped, &receiver, [&] {
        // The first swap has nothing to be measured from and only starts the timer; n swaps give n
        // - 1 times.
        if (frameTimer.isValid())
            frames.append(frameTimer.nsecsElapsed());
        frameTimer.restart();
    });
    // The bound keeps the loop finite: at 40 px a step it covers up to 2,000,000 px.
    for (int step = 0; step < 50000; ++step) {
        const qreal y = list->property("contentY").toReal();
        // The largest contentY at which the view still ends on the content: origin 0, content 9000
        // and height 1250 give 7750. It is read again at each step because a list view estimates
        // its height from the rows built so far, and both origin and height can move while
        // scrolling.
        const qreal end =
            list->property("originY").toReal() + list->property("contentHeight").toReal() - list->height();
        if (y >= end - 1)
            break;
        // The last step is shortened so the view doesn't run past the content: with the end at
        // 7750, a position of 7730 goes to 7750, not 7770.
        list->setProperty("contentY", std::min(y + 40, end));
        window.update();
        settle(16);
    }
    // At least two swaps are needed for one time. Without this check the mean would divide by zero
    // and the lookups below would index an empty list.
    if (frames.isEmpty())
        return false;
    // The median, the 95th percentile and the maximum are picked by position, so the times must be
    // in rising order. With 200 times they are at indexes 100, 190 and 199.
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (qint64 t : frames)
        sum += t;
    std::printf("comments scroll, %lld frames: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                qlonglong(frames.size()), sum / frames.size() / 1e6, frames.at(frames.size() / 2) / 1e6,
                frames.at(frames.size() * 95 / 100) / 1e6, frames.last() / 1e6);
    return true;
}

// Returns the first record with this id from the sample site's video list. An unknown id gives an
// empty object, and so does a file that cannot be opened, since an empty read parses to no videos.
QJsonObject sampleVideo(const QString &id)
{
    QFile file(QStringLiteral(VELMORA_SAMPLE_DIR "/api/videos.php.json"));
    file.open(QIODevice::ReadOnly);
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).object().value("videos").toArray())
        if (v.toObject().value("id").toString() == id)
            return v.toObject();
    return {};
}

// `extremeCounts`: the discussion's counts at the ends of the 64-bit range, which the card must
// show with every digit.
void installSite(PlayerFixture &f, bool bare, bool extremeCounts)
{
    // The whole sample site goes in first; the replies set below then cover the paths whose
    // content a mode needs to control.
    SampleSite::install(f.site, QStringLiteral(VELMORA_SAMPLE_DIR));
    if (bare) {
        f.site.setReply("GET", "/api/related.php", FakeReply::json(R"({"videos":[]})"));
        f.site.setReply("GET", "/api/vazavar/topics.php", FakeReply::json(R"({"topics":[]})"));
        f.site.setReply("GET", "/api/get-site-comments.php", FakeReply::json(R"({"comments":[]})"));
        f.site.setReply("GET", "/api/episode-comments.php", FakeReply::json("null"));
        return;
    }
    QJsonArray related;
    const QStringList titles{"Episode 27: Rust Saints",
                             "Episode 24: Hollow Crown and the Longest Title of the Season",
                             "Episode 22: Iron Fog Live", "Episode 19: Ashen Tide"};
    for (int n = 1; n <= titles.size(); ++n) {
        // The sample site draws a picture for any upload path.
        related.append(QJsonObject{{"id", QStringLiteral("rel%1").arg(n)},
                                   {"title", titles.at(n - 1)},
                                   {"thumbnail", QStringLiteral("/uploads/thumbs/rel%1.jpg").arg(n)}});
    }
    f.site.setReply(
        "GET", "/api/related.php",
        FakeReply::json(QJsonDocument(QJsonObject{{"videos", related}}).toJson(QJsonDocument::Compact)));
    // Written as JSON text, so the digits reach the app exactly as typed. These are the two ends
    // of the signed 64-bit range; a count that went through a double on its way to the card would
    // be rounded from 9223372036854775807 up to 9223372036854775808, and the text main expects
    // would be missing. Both variants end in a comma because created_at follows them.
    const QByteArray counts =
        extremeCounts ? R"("vote_score":-9223372036854775808,"comment_count":9223372036854775807,)"
                      : R"("vote_score":-2,"comment_count":14,)";
    f.site.setReply(
        "GET", "/api/vazavar/topics.php",
        FakeReply::json(R"({"topics":[{"id":101,"uid":"u","title":"Which episode had the heaviest riff? )"
                        R"(The three-guitar jam at the end of this one settles it",)" +
                        counts + R"("created_at":"2024-05-01T18:30:05Z"}]})"));
}

} // namespace

// Returns 2 for wrong arguments, 1 when a step or a check fails and 0 once the picture is saved
// and nothing was found.
int main(int argc, char *argv[])
{
    // Declared before everything else so that it is destroyed last, when the app, the model and
    // the view that may write into the folder are gone.
    QTemporaryDir home;
    // The player's web profile and the watch history stay out of the user's folders.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toUtf8());
    // Qt picks its platform plugin while QGuiApplication is constructed, so this preference has to
    // come before it.
    preferOffscreen();
    QGuiApplication app(argc, argv);
    prepareRendering();
    const QStringList args = app.arguments();
    const QStringList modes{"loaded", "bare", "signedout", "unavailable", "comments", "scroll"};
    if (args.size() != 3 || !modes.contains(args[1])) {
        std::fprintf(
            stderr,
            "usage: velmora-player-screenshot loaded|bare|signedout|unavailable|comments|scroll OUT.png\n");
        return 2;
    }
    const QString mode = args[1];
    // Without the library's address the engine cannot load, as on a machine without it.
    if (mode != u"unavailable")
        WebEngineBridge::setLibraryPath(QStringLiteral(VELMORA_WEBENGINE_LIBRARY));

    PlayerFixture f;
    installSite(f, mode == u"bare", mode == u"signedout");
    if (mode == u"scroll")
        installManyComments(f);
    // Each mode needs its session settled before the model is made; the helper's false result ends
    // the run.
    if (mode == u"signedout" ? !f.signOut() : !f.signIn())
        return 1;

    QJsonObject record = sampleVideo(mode == u"bare" ? "vid030" : "vid002");
    if (mode == u"bare") {
        record.remove("description");
    } else {
        // Long enough to need more than three lines at the page's width, which is what brings up
        // the "Show more" expected in the loaded mode.
        record["description"] = QStringLiteral(
            "The crew digs into the records of Velvet Static, with stories from the road: the van that "
            "broke down twice on the way to the first festival, the bassist who joined the night before a "
            "tour, and the long studio winter that gave us the album everyone still asks about. Then a "
            "listener question round, a long detour through the bootlegs that traded hands in the nineties, "
            "the "
            "story of the drummer's borrowed kit, and a look ahead at the autumn shows, the new album and "
            "the "
            "reissue of the first demo tape that nobody in the band will admit to owning.");
    }
    const Video video = PlayerFixture::episode(record);
    // The episode shown, vid002, stands between two others in this list; the bare mode passes an
    // empty list instead.
    QList<Video> episodes;
    for (const QString id : {"vid001", "vid002", "vid003"})
        episodes.append(PlayerFixture::episode(sampleVideo(id)));
    auto model = f.makeModel(video, mode == u"bare" ? QList<Video>{} : episodes);
    // The copied link is what puts "Copied!" on the page, one of the texts this mode looks for
    // below.
    if (mode == u"loaded") {
        model->toggleFavoriteAction();
        model->copyLink();
    }

    // Declared after the model, so the page is destroyed first and doesn't outlive the raw pointer
    // it is given.
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Initial properties are applied while the root object is created, so they must be set before
    // setSource.
    view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model.get())}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(17, 17, 17));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/PlayerView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1100, 1250);
    view.show();
    const bool related = mode != u"bare";
    // Waits for the model rather than the picture: bands and related videos must be there, or in
    // the bare mode be absent. The discussion must have been asked for exactly once; a second
    // request would keep this condition false and fail the run.
    if (!settleUntil([&] {
            return !model->bands().isEmpty() == (mode != u"bare") && model->hasRelatedVideos() == related &&
                   f.requests("GET", "vazavar/topics.php").size() == 1;
        }))
        return 1;
    // The stand-in player page and the thumbnails.
    settle(mode == u"unavailable" ? 600 : 2500);
    if (!settleUntil([&] { return !model->isLoadingComments(); }))
        return 1;
    if (mode == u"comments") {
        // A post the site turns down, and the first mirrored comment's replies open.
        f.site.setReply("POST", "/api/post-comment.php",
                        FakeReply::json(R"({"ok":false,"error":"Comments are closed for maintenance"})"));
        // The sending flag also drops when the post fails, so the wait below ends with the error
        // in place.
        model->composer()->setText(QStringLiteral("Which amp was that?"));
        model->sendComment();
        if (!settleUntil([&] { return !model->composer()->isSending(); }))
            return 1;
        // Rows without a reply thread give null and are passed over. The break leaves a single
        // thread open.
        for (int row = 0; row < model->comments()->rowCount(); ++row)
            if (auto *thread = model->replyThreadAt(row)) {
                thread->toggleExpanded();
                break;
            }
        settle(300);
    }
    // This mode ends here and skips the text checks below. The row count is tested first, so times
    // are not printed for a page that is missing some of its comments; the saved picture shows the
    // end of the page.
    if (mode == u"scroll") {
        auto *page = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("playerPage"));
        if (model->comments()->rowCount() != 550 || !page || !timedScroll(view, page))
            return 1;
        const QImage image = view.grabWindow();
        if (image.isNull() || !image.save(args[2]) || qmlWarningCount() > 0)
            return 1;
        std::printf("saved %s\n", qPrintable(args[2]));
        return 0;
    }
    // Tall enough for the whole page, so no text is cut by the list's edge.
    QObject *list = view.rootObject()->findChild<QObject *>(QStringLiteral("playerPage"));
    // The root follows the view's size, so a taller view makes the page taller: content of 2000 px
    // gives 2060, while 900 px stays at the minimum of 1250.
    view.resize(1100, std::max(1250, int(list->property("contentHeight").toReal()) + 60));
    settle(800);

    QStringList expected{"Back", video.title, model->viewCountText()};
    if (mode == u"loaded")
        expected << "Copied!"
                 << "Show more"
                 << "Related Episodes"
                 << "Episode Discussion";
    if (mode == u"signedout")
        expected << "Related Episodes"
                 << "Episode Discussion"
                 << "9223372036854775807"
                 << "-9223372036854775808";
    if (mode == u"unavailable")
        expected << "Video unavailable";
    if (mode == u"bare")
        expected << "Comments (0)"
                 << "No comments yet";
    if (mode == u"comments") {
        // Assigned, not appended: the general texts set above are dropped, and only those of the
        // comment section are looked for. The rejected post's error must be among them.
        expected = QStringList{"Comments (5)", "Comments are closed for maintenance",
                               "Mara Stone",   "@basslines",
                               "YouTube",      "Facebook",
                               "Lena K.",      "Agreed, the mix is perfect."};
    }
    QStringList problems = sceneProblems(view.rootObject(), expected);
    // The description stops after three lines until "Show more" is pressed.
    const QString description = QLatin1Char('"') + model->description().left(37);
    // Both ends of the message must match, so other faults in the description are still reported.
    // For the long text set above, the prefix is a quote followed by "The crew digs into the
    // records of Vel".
    problems.removeIf(
        [&](const QString &p) { return p.startsWith(description) && p.endsWith("is cut short"); });
    // Saved before the problems are reported, so a failed check still leaves a picture to look at.
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(args[2]))
        return 1;
    // Counted after the grab, so warnings raised while drawing are included.
    if (qmlWarningCount() > 0)
        problems << QStringLiteral("%1 QML warning(s)").arg(qmlWarningCount());
    for (const QString &p : problems)
        std::fprintf(stderr, "%s\n", qPrintable(p));
    if (!problems.isEmpty())
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    return 0;
}
