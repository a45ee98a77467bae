// Renders the episode grid against a loopback site and saves a PNG:
//   velmora-episodes-screenshot loaded|empty|error|scroll|spinner OUT.png [--count N] [--bare-first]
// "scroll" scrolls the episode grid to the end, loading N episodes page by page, and prints how
// soon each step is shown and the frame times; then, in a process of its own so that it shares
// no pictures, caches or warm-up with the first, a bare grid of the same cells (BareGrid.qml)
// that takes the same pages from the same site the same way; then the ratios. --bare-first
// scrolls the bare grid first (alternate it between runs).
// "spinner" holds the first page, then the thumbnails, open and prints the CPU time the
// process spends over 5 s of each wait.
#include "APIClient.h"
#include "Clock.h"
#include "ContentMapStore.h"
#include "EpisodesViewModel.h"
#include "FakeSite.h"
#include "RenderSupport.h"
#include "WatchHistoryStore.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using namespace RenderSupport;

QByteArray thumbnailPng(int n)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 120, 110));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QString(), 28, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("EP %1").arg(n));
    painter.end();
    return pngBytes(image);
}

// `thumbnails` is the folder the records name for their pictures.
void installSite(FakeSite &site, const QString &mode, int count,
                 const QString &thumbnails = QStringLiteral("thumbs"))
{
    const QString base = site.baseUrl().toString() + u'/' + thumbnails;
    site.setHandler("GET", "/api/videos.php", [mode, count, base](const RecordedRequest &r) {
        if (mode == u"error")
            return FakeReply::json(R"({"ok":false,"error":"Unavailable"})", 503);
        const int total = mode == u"empty" ? 0 : count;
        const int page = std::max(1, r.query.value("page").toInt());
        QJsonArray videos;
        for (int i = (page - 1) * 24; i < std::min(total, page * 24); ++i)
            videos.append(
                QJsonObject{{"id", QStringLiteral("ep%1").arg(i + 1)},
                            {"title", QStringLiteral("Episode %1: Riffs, Road Stories and a Very Long "
                                                     "Title That Wraps Onto Another Line")
                                          .arg(i + 1)},
                            {"thumbnail", base + QStringLiteral("/%1.png").arg(i % 12 + 1)},
                            {"viewCount", 1234567 / (i + 1)},
                            {"site_like_count", 4321 / (i + 1)}});
        const int pages = std::max(1, (total + 23) / 24);
        FakeReply reply = FakeReply::json(
            QJsonDocument(QJsonObject{{"videos", videos}, {"page", page}, {"pages", pages}, {"total", total}})
                .toJson(QJsonDocument::Compact));
        reply.hold = mode == u"spinner";
        return reply;
    });
    for (int n = 1; n <= 12; ++n) {
        FakeReply png{200, thumbnailPng(n), {{"Content-Type", "image/png"}}};
        png.hold = mode == u"spinner";
        site.setReply("GET", QStringLiteral("/thumbs/%1.png").arg(n), png);
    }
    site.setReply("GET", "/api/bands-map.php",
                  FakeReply::json(R"({"ep1":{"name":"Iron Fog","slug":"iron-fog"},)"
                                  R"("ep2":{"name":"Velvet Static","slug":"velvet-static"}})"));
    site.setReply(
        "GET", "/api/guests-map.php",
        FakeReply::json(R"({"ep1":[{"name":"Dana Reyes","slug":"d"},{"name":"Sam Okafor","slug":"s"},)"
                        R"({"name":"Milo Hart","slug":"m"}],"ep3":[{"name":"Tess Marlow","slug":"t"}]})"));
}

// The CPU time of the whole process so far, every thread, in seconds.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The CPU time of the whole process over `ms` of running the event loop, as a share of one core.
double cpuPercentOver(int ms)
{
    const double start = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    settle(ms);
    return 100.0 * (cpuSeconds() - start) / (double(wall.nsecsElapsed()) / 1e9);
}

// What a scroll costs: the times between frames, and the time from each step to the frame
// that shows it (both in nanoseconds, sorted).
struct FrameTimes
{
    QList<qint64> frames;
    QList<qint64> steps;
    double cpuMsPerStep = 0; // the whole process's CPU time per 40 px scrolled

    static double median(const QList<qint64> &times)
    {
        return times.isEmpty() ? 0 : times.at(times.size() / 2) / 1e6;
    }
    static double p95(const QList<qint64> &times)
    {
        return times.isEmpty() ? 0 : times.at(times.size() * 95 / 100) / 1e6;
    }
};

// Scrolls `grid` 40 px a step, a step every 16 ms or as soon as the last one is shown if that
// takes longer, as a display at 60 Hz asks, until `loaded` holds and the end is shown. The
// pointer rests over the grid, as it does for the wheel.
FrameTimes scrollToEnd(QQuickWindow &window, QQuickItem *grid, const std::function<bool()> &loaded)
{
    FrameTimes times;
    QElapsedTimer frameTimer, stepTimer;
    bool stepShown = true;
    // The render thread reports frames through queued calls; those still queued at the end go
    // with this receiver instead of reaching the times once they are gone.
    QObject receiver;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &receiver, [&] {
        if (frameTimer.isValid())
            times.frames.append(frameTimer.nsecsElapsed());
        frameTimer.restart();
        if (!stepShown)
            times.steps.append(stepTimer.nsecsElapsed());
        stepShown = true;
    });
    QCursor::setPos(
        window.mapToGlobal(grid->mapToScene(QPointF(grid->width() / 2, grid->height() / 2)).toPoint()));
    const double cpuAtStart = cpuSeconds();
    int step = 0;
    for (; step < 20000; ++step) {
        const qreal contentHeight = grid->property("contentHeight").toReal();
        const qreal y = grid->property("contentY").toReal();
        const qreal end = contentHeight - grid->height() + grid->property("topMargin").toReal();
        if (loaded() && y >= end - 1)
            break;
        stepTimer.start();
        stepShown = false;
        grid->setProperty("contentY", std::min(y + 40, end));
        window.update();
        settle(int(std::max<qint64>(1, 16 - stepTimer.elapsed())));
        settleUntil([&] { return stepShown; });
    }
    times.cpuMsPerStep = step > 0 ? (cpuSeconds() - cpuAtStart) * 1000 / step : 0;
    std::sort(times.frames.begin(), times.frames.end());
    std::sort(times.steps.begin(), times.steps.end());
    return times;
}

// Hands the bare grid's `nearEnd` signal to a function.
class PageAsker : public QObject
{
    Q_OBJECT
public:
    std::function<void()> ask;
public Q_SLOTS:
    void nearEnd() { ask(); }
};

// The figures of one grid, for the person reading and, on the last line, for the parent process.
void print(const char *what, const FrameTimes &times)
{
    if (times.frames.isEmpty() || times.steps.isEmpty())
        return;
    std::printf("%s: %lld steps shown in median %.2f ms, p95 %.2f ms, max %.2f ms; %lld frames %.2f ms apart "
                "(median), p95 %.2f ms; CPU %.2f ms a step\n",
                what, qlonglong(times.steps.size()), FrameTimes::median(times.steps),
                FrameTimes::p95(times.steps), times.steps.last() / 1e6, qlonglong(times.frames.size()),
                FrameTimes::median(times.frames), FrameTimes::p95(times.frames), times.cpuMsPerStep);
    std::printf("times %f %f %f %f %f\n", FrameTimes::median(times.steps), FrameTimes::p95(times.steps),
                FrameTimes::median(times.frames), FrameTimes::p95(times.frames), times.cpuMsPerStep);
    std::fflush(stdout);
}

// Scrolls one grid in a child process of this program; returns its figures (median and p95 step
// to frame, median and p95 frame time, CPU a step), empty when it failed.
QList<double> scrollInChild(const QStringList &args, const QString &grid)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList childArgs{QStringLiteral("scroll-grid"), args[2], QStringLiteral("--grid"), grid};
    if (const int at = int(args.indexOf(QStringLiteral("--count"))); at > 0 && at + 1 < args.size())
        childArgs << args[at] << args[at + 1];
    child.start(QCoreApplication::applicationFilePath(), childArgs);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    QList<double> figures;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("times ")) {
            for (const QByteArray &field : line.mid(6).split(' '))
                figures.append(field.toDouble());
        } else if (!line.isEmpty()) {
            std::printf("%s\n", line.constData());
        }
    }
    return figures.size() == 5 ? figures : QList<double>{};
}

// Both grids, each in its own process, and the ratios of their figures.
int compareScrolling(const QStringList &args)
{
    const bool bareFirst = args.contains(QStringLiteral("--bare-first"));
    QList<double> episodes, bare;
    if (bareFirst)
        bare = scrollInChild(args, QStringLiteral("bare"));
    episodes = scrollInChild(args, QStringLiteral("episodes"));
    if (!bareFirst)
        bare = scrollInChild(args, QStringLiteral("bare"));
    if (episodes.isEmpty() || bare.isEmpty() || bare.contains(0.0))
        return 1;
    std::printf(
        "episode grid / bare grid (%s first): step to frame median %.2fx, p95 %.2fx; frame times median "
        "%.2fx, p95 %.2fx; CPU a step %.2fx\n",
        bareFirst ? "bare" : "episode", episodes[0] / bare[0], episodes[1] / bare[1], episodes[2] / bare[2],
        episodes[3] / bare[3], episodes[4] / bare[4]);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    prepareRendering();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(
            stderr,
            "usage: velmora-episodes-screenshot loaded|empty|error|scroll|spinner OUT.png [--count N]\n");
        return 2;
    }
    const QString mode = args[1];
    if (mode == u"scroll")
        return compareScrolling(args);
    const int gridAt = int(args.indexOf(QStringLiteral("--grid")));
    const bool bareGrid = gridAt > 0 && gridAt + 1 < args.size() && args[gridAt + 1] == u"bare";
    const int countAt = int(args.indexOf(QStringLiteral("--count")));
    const int count = countAt > 0 && countAt + 1 < args.size() ? args[countAt + 1].toInt() : 60;

    FakeSite site;
    if (!site.start())
        return 1;
    // The bare grid's process shows the episode grid only to read its cells: with pictures of
    // other addresses, so that none of the bare grid's is loaded before it scrolls.
    installSite(site, mode, count, bareGrid ? QStringLiteral("probe") : QStringLiteral("thumbs"));
    if (bareGrid) {
        for (int n = 1; n <= 12; ++n)
            site.setReply("GET", QStringLiteral("/probe/%1.png").arg(n),
                          FakeReply{200, thumbnailPng(n), {{"Content-Type", "image/png"}}});
    }
    QNetworkAccessManager network;
    APIClient client(site.apiBaseUrl(), QStringLiteral("key"), &network, {}, SystemClock::instance());
    WatchHistoryStore history(QStringLiteral("vm_watch_history_screenshot"));
    history.clear();
    Video watched;
    watched.id = QStringLiteral("ep2");
    watched.title = QStringLiteral("Episode 2");
    history.record(watched, 0.95);
    watched.id = QStringLiteral("ep1");
    history.record(watched, 0.4);
    ContentMapStore contentMap(SystemClock::instance());
    contentMap.start(&client);

    EpisodesViewModel model(&client, SystemClock::instance(), QUrl(QStringLiteral("https://velmora.example")),
                            &history, &contentMap);
    if (mode == u"empty")
        model.setSortOption(EpisodeSort::likes);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(17, 17, 17));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/EpisodesView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1350, 1000);
    view.show();
    settle(1500);

    if (mode == u"spinner") {
        std::printf("first page held: %.1f %% CPU over 5 s\n", cpuPercentOver(5000));
        site.releaseHeld();
        settleUntil([&] { return !model.videos().isEmpty(); });
        settle(1000);
        std::printf("thumbnails held: %.1f %% CPU over 5 s\n", cpuPercentOver(5000));
    }
    if (mode == u"scroll-grid" && !bareGrid) {
        auto *grid = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("episodeGrid"));
        print("episode grid", scrollToEnd(view, grid, [&] { return model.videos().size() >= count; }));
    }
    if (mode == u"scroll-grid" && bareGrid) {
        // A bare grid of the same window, columns and cells.
        auto *grid = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("episodeGrid"));
        QQuickView bare;
        bare.setResizeMode(QQuickView::SizeRootObjectToView);
        bare.setColor(QColor(17, 17, 17));
        bare.setInitialProperties({
            {QStringLiteral("gridArea"), grid->mapRectToScene(grid->boundingRect())},
            {QStringLiteral("cardWidth"), grid->property("cardWidth")},
            {QStringLiteral("cellWidth"), grid->property("cellWidth")},
            {QStringLiteral("cellHeight"), grid->property("cellHeight")},
            {QStringLiteral("leftMargin"), grid->property("leftMargin")},
            {QStringLiteral("rightMargin"), grid->property("rightMargin")},
            {QStringLiteral("verticalMargin"), grid->property("topMargin")},
        });
        bare.setSource(QUrl::fromLocalFile(QStringLiteral(VELMORA_UI_DIR "/BareGrid.qml")));
        if (bare.status() != QQuickView::Ready)
            return 1;

        // Its pages come from the same site as the episode grid's, one request at a time as the
        // end comes into view.
        int loadedCount = 0;
        int pagesAsked = 0;
        bool asking = false;
        auto askForNextPage = [&] {
            if (asking || loadedCount >= count)
                return;
            asking = true;
            QUrl url = site.baseUrl();
            url.setPath(QStringLiteral("/api/videos.php"));
            url.setQuery(QStringLiteral("page=%1").arg(++pagesAsked));
            QNetworkReply *reply = network.get(QNetworkRequest(url));
            QObject::connect(reply, &QNetworkReply::finished, &bare, [&, reply] {
                reply->deleteLater();
                asking = false;
                QVariantList page;
                const QJsonArray videos =
                    QJsonDocument::fromJson(reply->readAll()).object().value("videos").toArray();
                for (const QJsonValue &video : videos) {
                    const QJsonObject record = video.toObject();
                    page.append(QVariantMap{
                        {QStringLiteral("title"), record.value("title").toString()},
                        {QStringLiteral("thumbnail"),
                         record.value("thumbnail")
                             .toString()
                             .replace(QStringLiteral("/probe/"), QStringLiteral("/thumbs/"))},
                        {QStringLiteral("views"), QString::number(record.value("viewCount").toInt())}});
                }
                loadedCount += int(page.size());
                QMetaObject::invokeMethod(bare.rootObject(), "appendPage", Q_ARG(QVariant, page));
            });
        };
        PageAsker asker;
        asker.ask = askForNextPage;
        QObject::connect(bare.rootObject(), SIGNAL(nearEnd()), &asker, SLOT(nearEnd()));
        bare.resize(view.size());
        view.hide();
        bare.show();
        askForNextPage();
        settle(1500);
        auto *bareGridItem = bare.rootObject()->findChild<QQuickItem *>(QStringLiteral("bareGrid"));
        print("bare grid", scrollToEnd(bare, bareGridItem, [&] { return loadedCount >= count; }));
        return 0;
    }
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(args[2]))
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    return 0;
}

#include "episodes_screenshot.moc"
