// Renders the Home tab of the whole window against the sample site, scene by scene, into a
// folder of PNGs:
//   velmora-home-screenshot OUTDIR
//   velmora-home-screenshot --time RUNS
// signed-in (the full dashboard with a watch history), signed-out (no history), loading, error,
// concert-guide (the site page in the dashboard's place, before "Back to Home") and keyboard
// (the focus on a watched tile, reached with the keyboard alone). Fails on any QML warning, on
// a section missing, and on a text missing, cut short or overlapping.
// "--time" prints the time from opening the window, signed in, to the first frame of the full
// dashboard (every section shown), for each of RUNS fresh windows, and their median.
#include "AuthStore.h"
#include "FakeSite.h"
#include "HomeViewModel.h"
#include "MainWindowFixture.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "WatchHistoryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace RenderSupport;

struct Scene
{
    const char *name;
    // Before the window opens: replies to hold or fail, the watch history.
    std::function<void(MainWindowFixture &)> prepare;
    bool signedIn = false;
    // Met once the scene is ready to be taken.
    std::function<bool(HomeViewModel *)> ready;
    QStringList expected;
    // The dashboard's sections shown, and those not shown, by object name.
    QStringList shown;
    QStringList hidden;
    // After the scene is taken: what it leads to, checked.
    std::function<bool(MainWindowFixture &)> then;
    // Before it is taken: keys pressed, until this returns true.
    std::function<bool(MainWindowFixture &)> act = {};
};

HomeViewModel *homeModel(MainWindowFixture &f)
{
    QQuickItem *view = f.find(QStringLiteral("homeView"));
    return view ? view->property("model").value<HomeViewModel *>() : nullptr;
}

// As the player records them: the site's own picture paths, and one address that does not parse.
void recordHistory(MainWindowFixture &f)
{
    WatchHistoryStore *history = f.app->watchHistory();
    const struct
    {
        const char *id;
        const char *title;
        QString thumbnail;
        double progress;
    } entries[] = {
        {"vid003", "Episode 28: Cinder Choir", QStringLiteral("/uploads/thumbs/vid003.jpg"), 1.0},
        {"vid-gone", "A special no longer on the site", QStringLiteral("http://not a web address"), 0.0},
        {"vid002", "Episode 29: Velvet Static", QStringLiteral("/uploads/thumbs/vid002.jpg"), 0.5},
    };
    for (const auto &e : entries) {
        Video v;
        v.id = QString::fromLatin1(e.id);
        v.title = QString::fromLatin1(e.title);
        v.thumbnailURL = QUrl(e.thumbnail);
        history->record(v, e.progress);
    }
}

const QStringList allSections{"homeHero",        "continueWatchingSection", "recentEpisodesSection",
                              "trendingSection", "topicsSection",           "followingSection",
                              "photosSection",   "concertGuideCard",        "statistics"};
const QStringList dashboardTexts{"Latest Episode",
                                 "Recent Episodes",
                                 "From the Vaza Var",
                                 "Fan Photos",
                                 "Monthly Concert Guide",
                                 "Check out upcoming shows and tour dates",
                                 "New Rock & Metal Releases",
                                 "Albums dropping this month",
                                 "Episodes",
                                 "Topics"};

void signIn(MainWindowFixture &f)
{
    f.auth.report(HostedAuthUser{
        SampleSite::memberUid(), QStringLiteral("Mara Stone"), QStringLiteral("mara@example.com"), {}});
    settleUntil([&] { return f.app->authStore()->isSignedIn(); });
}

int timeFullDashboard(int runs)
{
    QList<qint64> times;
    for (int run = 0; run < runs; ++run) {
        MainWindowFixture f;
        recordHistory(f);
        signIn(f);
        QElapsedTimer clock;
        clock.start();
        if (!f.open())
            return 1;
        f.window()->resize(1400, 900);
        const auto full = [&] {
            for (const QString &name : allSections)
                if (!f.find(name))
                    return false;
            return true;
        };
        if (!QTest::qWaitFor(full, 10000)) {
            std::fprintf(stderr, "run %d: the dashboard never filled\n", run + 1);
            return 1;
        }
        bool drawn = false;
        QObject::connect(f.window(), &QQuickWindow::frameSwapped, f.window(), [&] { drawn = true; });
        f.window()->update();
        // A frame that never comes leaves the time at the wait's end.
        static_cast<void>(QTest::qWaitFor([&] { return drawn; }, 2000));
        times << clock.elapsed();
        std::printf("run %d: %lld ms\n", run + 1, static_cast<long long>(times.last()));
        f.app->watchHistory()->clear();
    }
    std::sort(times.begin(), times.end());
    std::printf("first full dashboard: median %lld ms of %d runs\n",
                static_cast<long long>(times.at(times.size() / 2)), runs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    preferOffscreen();
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    prepareRendering();
    if (argc == 3 && QByteArray(argv[1]) == "--time")
        return timeFullDashboard(QByteArray(argv[2]).toInt());
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-home-screenshot OUTDIR | --time RUNS\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    const auto loaded = [](HomeViewModel *m) {
        return m->presentation() == HomeViewModel::Dashboard && !m->isLoading();
    };
    const QList<Scene> scenes{
        {"signed-in",
         recordHistory,
         true,
         loaded,
         dashboardTexts + QStringList{"Continue Watching", "Clear", "Episode 29: Velvet Static",
                                      "A special no longer on the site", "Most Fired Up"},
         allSections,
         {},
         {}},
        {"signed-out",
         {},
         false,
         loaded,
         dashboardTexts,
         QStringList(allSections).filter(QRegularExpression("^(?!continueWatching|following)")),
         {"continueWatchingSection", "followingSection"},
         {}},
        {"loading",
         [](MainWindowFixture &f) {
             f.site.setReply("GET", QStringLiteral("/api/videos.php"), FakeReply::json("{}").held());
         },
         false,
         [](HomeViewModel *m) { return m->presentation() == HomeViewModel::Loading; },
         {"Loading..."},
         {},
         {"homeDashboard"},
         {}},
        {"error",
         [](MainWindowFixture &f) {
             f.site.setReply("GET", QStringLiteral("/api/videos.php"),
                             FakeReply::json(R"({"error":"Database unavailable"})", 503));
         },
         false,
         [](HomeViewModel *m) { return m->presentation() == HomeViewModel::Error; },
         {"Retry"},
         {},
         {"homeDashboard"},
         {}},
        {"concert-guide",
         {},
         false,
         [](HomeViewModel *m) {
             if (m->presentation() == HomeViewModel::Dashboard && !m->isLoading())
                 m->setShowConcertGuide(true);
             return m->presentation() == HomeViewModel::ConcertGuide;
         },
         {"Back to Home", "Monthly Concert Guide"},
         {},
         {"homeDashboard"},
         [](MainWindowFixture &f) {
             QQuickItem *back = f.find(QStringLiteral("backToHomeButton"));
             if (!back)
                 return false;
             QTest::mouseClick(f.window(), Qt::LeftButton, {},
                               back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
             return settleUntil([&] { return f.find(QStringLiteral("homeDashboard")) != nullptr; });
         }},
        // The keyboard's focus on a watched tile, scrolled into view from the last feature card.
        {"keyboard",
         recordHistory,
         false,
         loaded,
         {},
         {"continueWatchingSection"},
         {},
         {},
         [](MainWindowFixture &f) {
             const auto focusedName = [&] {
                 QQuickItem *item = f.window()->activeFocusItem();
                 return item ? item->objectName() : QString();
             };
             f.window()->resize(1400, 900);
             settle(200);
             // Down to the last card, then back up to the tile.
             for (int i = 0; i < 80 && focusedName() != u"newReleasesCard"; ++i)
                 QTest::keyClick(f.window(), Qt::Key_Tab);
             for (int i = 0; i < 80 && focusedName() != u"continueWatchingTile"; ++i)
                 QTest::keyClick(f.window(), Qt::Key_Tab, Qt::ShiftModifier);
             return focusedName() == u"continueWatchingTile";
         }},
    };

    int failures = 0;
    for (const Scene &scene : scenes) {
        MainWindowFixture f;
        f.app->watchHistory()->clear(); // kept in the settings, which every scene shares
        if (scene.prepare)
            scene.prepare(f);
        // Signed in before the dashboard loads: a sign-in later starts no load.
        if (scene.signedIn) {
            f.auth.report(HostedAuthUser{SampleSite::memberUid(),
                                         QStringLiteral("Mara Stone"),
                                         QStringLiteral("mara@example.com"),
                                         {}});
            settleUntil([&] { return f.app->authStore()->isSignedIn(); });
        } else {
            f.auth.report(std::nullopt);
        }
        if (!f.open())
            return 1;
        QQuickWindow *window = f.window();
        f.app->windowAppeared(); // the content maps, as after the app's first frame
        // Large enough for the whole dashboard in one picture, its sideways strips included.
        window->resize(1800, 2800);
        settle(300);
        HomeViewModel *model = homeModel(f);
        if (!model || !settleUntil([&] { return scene.ready(model); })) {
            std::fprintf(stderr, "%s: the scene never came\n", scene.name);
            ++failures;
            continue;
        }
        if (scene.act && !scene.act(f)) {
            std::fprintf(stderr, "%s: the keys did not reach their control\n", scene.name);
            ++failures;
        }
        settle(600); // the pictures
        const QString path = out.filePath(QString::fromLatin1(scene.name) + QStringLiteral(".png"));
        if (!window->grabWindow().save(path)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            ++failures;
        }
        for (const QString &problem : sceneProblems(window->contentItem(), scene.expected)) {
            // A scrolled dashboard cuts texts at its edges by design.
            if (scene.act && !problem.startsWith(u"missing text"))
                continue;
            std::fprintf(stderr, "%s: %s\n", scene.name, qPrintable(problem));
            ++failures;
        }
        for (const QString &name : scene.shown)
            if (!f.find(name)) {
                std::fprintf(stderr, "%s: %s is not shown\n", scene.name, qPrintable(name));
                ++failures;
            }
        for (const QString &name : scene.hidden)
            if (f.find(name)) {
                std::fprintf(stderr, "%s: %s is shown\n", scene.name, qPrintable(name));
                ++failures;
            }
        if (scene.then && !scene.then(f)) {
            std::fprintf(stderr, "%s: what follows the scene failed\n", scene.name);
            ++failures;
        }
        f.site.releaseHeld();
        settle(100);
    }

    if (qmlWarningCount() > 0) {
        std::fprintf(stderr, "%d QML warning(s)\n", qmlWarningCount());
        ++failures;
    }
    std::printf("saved the scenes in %s\n", qPrintable(out.path()));
    return failures == 0 ? 0 : 1;
}
