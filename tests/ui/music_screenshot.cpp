// Renders the music tabs against the sample site and saves a PNG:
//   velmora-music-screenshot bands|filtered|empty|error|genres|guests|concerts|scroll OUT.png [--count N]
// "filtered" shows the result row; "genres" three bands, with a genre, with an empty one and
// without, and fails unless the first two show their capsule and the third none; "scroll" serves
// N bands, loads them page by page while scrolling to the end and prints the frame times. Fails
// on any QML warning.
#include "APIClient.h"
#include "BandListViewModel.h"
#include "Clock.h"
#include "FakeSite.h"
#include "GuestListViewModel.h"
#include "RenderSupport.h"
#include "SampleSite.h"
#include "SitePageModel.h"
#include "WebViewTests.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace RenderSupport;

namespace {

// Shows one QML view (the band list, the guest list or the concert guide) in a window of its own,
// against a fake site running in this process, and saves a grab of it. The mode works in three
// places: it replaces canned replies before the view loads, picks the QML file and its model, and
// then drives the shown view by filtering or scrolling. The models are made before the view, so
// they outlive the bindings that use them. Faults found in the picture are added up and turned
// into the exit code once the PNG is saved.
const char *const genres[] = {"Heavy Metal", "Grunge", "Hard Rock", "Punk Rock", nullptr};

// A directory of `count` bands, paged and sorted as the site does.
void serveManyBands(FakeSite &site, int count)
{
    // The handler runs long after this function has returned, so it holds its own copy of count. A
    // missing or unreadable page number parses as 0 and is served as page 1.
    site.setHandler("GET", "/api/bands.php", [count](const RecordedRequest &r) {
        const int page = std::max(1, r.query.value("page").toInt());
        QJsonArray bands;
        // Pages hold 24 bands: with 30 bands, page 2 covers i from 24 to 29, and page 3 leaves the
        // loop at once and sends an empty list.
        for (int i = (page - 1) * 24; i < std::min(count, page * 24); ++i) {
            QJsonObject b{{"id", i + 1},
                          {"name", QStringLiteral("Band %1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                          {"slug", QStringLiteral("band-%1").arg(i + 1)},
                          {"episode_count", i % 9},
                          {"hero_image", QStringLiteral("/uploads/bands/b%1.jpg").arg(i % 40)}};
            // Every fifth band (i = 4, 9, 14...) meets the null entry and is sent with no "genre"
            // key at all, which is not the same as an empty genre.
            if (const char *g = genres[i % 5])
                b.insert("genre", QString::fromLatin1(g));
            bands.append(b);
        }
        // Adding 23 rounds the page count up: 1000 bands make 42 pages, 24 make 1, 25 make 2 and
        // none make 0.
        return FakeReply::json(
            QJsonDocument(
                QJsonObject{{"bands", bands}, {"page", page}, {"pages", (count + 23) / 24}, {"total", count}})
                .toJson(QJsonDocument::Compact));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes before the application object, because the platform plugin is chosen in that object's
    // constructor.
    preferOffscreen();
    QTemporaryDir home;
    WebViewTests::prepare(home);
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    prepareRendering();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: velmora-music-screenshot bands|filtered|empty|error|guests|concerts|scroll "
                     "OUT.png [--count N]\n");
        return 2;
    }
    const QString mode = args[1];
    // indexOf gives -1 when the option is absent. Without the option, or with nothing after it,
    // the count stays at 1000.
    const int countAt = int(args.indexOf(QStringLiteral("--count")));
    const int count = countAt > 0 && countAt + 1 < args.size() ? args[countAt + 1].toInt() : 1000;

    FakeSite site;
    SampleSite::install(site, QStringLiteral(VELMORA_SAMPLE_DIR));
    if (!site.start())
        return 1;
    // The replies for a mode are put in place before any model exists, so the very first load
    // already meets them.
    if (mode == u"error")
        site.setReply("GET", "/api/bands.php", FakeReply::json(R"({"ok":false,"error":"Unavailable"})", 503));
    if (mode == u"scroll")
        serveManyBands(site, count);
    if (mode == u"genres")
        site.setReply(
            "GET", "/api/bands.php",
            FakeReply::json(R"({"bands":[{"id":1,"name":"Doom Hall","slug":"doom-hall","genre":"Doom",)"
                            R"("episode_count":3},{"id":2,"name":"Quiet Room","slug":"quiet-room",)"
                            R"("genre":"","episode_count":1},{"id":3,"name":"No Label","slug":"no-label",)"
                            R"("episode_count":0}],"page":1,"pages":1,"total":3})"));
    QNetworkAccessManager network;
    APIClient client(site.apiBaseUrl(), QStringLiteral("key"), &network, {}, SystemClock::instance());
    BandListViewModel bands(&client, SystemClock::instance(), site.baseUrl());
    GuestListViewModel guests(&client, site.baseUrl());
    SitePageModel concerts(site.baseUrl(), QStringLiteral("/concerts"));

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QString file = QStringLiteral("BandListView.qml");
    // Initial properties have to be set before setSource, which creates the root object. Each view
    // is given only the property it declares: "page" for the concert guide, "model" for the
    // others.
    if (mode == u"guests") {
        file = QStringLiteral("GuestListView.qml");
        view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&guests)}});
    } else if (mode == u"concerts") {
        file = QStringLiteral("ConcertGuideView.qml");
        view.setInitialProperties({{QStringLiteral("page"), QVariant::fromValue(&concerts)}});
    } else {
        view.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&bands)}});
    }
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(17, 17, 17));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/") + file));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1200, 860);
    view.show();
    settle(mode == u"concerts" ? 4000 : 1500);
    // The filters go on after the unfiltered list has had its time to load, as a user would set
    // them, and then need a wait of their own.
    if (mode == u"filtered") {
        bands.setSortOption(BandSort::episodes);
        bands.setSelectedGenre(QStringLiteral("Heavy Metal"));
        settle(1500);
    } else if (mode == u"empty") {
        bands.setSelectedGenre(QStringLiteral("Blues Rock"));
        bands.setSelectedEra(QStringLiteral("1960s"));
        settle(1500);
    }

    if (mode == u"scroll") {
        auto *grid = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("bandGrid"));
        QList<qint64> frames;
        QElapsedTimer frameTimer;
        // The frame counter goes with this scope, before the list and the timer it writes to.
        QObject counter;
        // The first swap only starts the timer. Each later one records the time since the swap
        // before it, so n swaps give n - 1 samples.
        QObject::connect(&view, &QQuickWindow::frameSwapped, &counter, [&] {
            if (frameTimer.isValid())
                frames.append(frameTimer.nsecsElapsed());
            frameTimer.restart();
        });
        // The step limit ends the run even if the last page never arrives.
        for (int step = 0; step < 40000; ++step) {
            const qreal contentHeight = grid->property("contentHeight").toReal();
            const qreal y = grid->property("contentY").toReal();
            // The furthest contentY, read anew at each step because the content grows as pages
            // arrive. A content height of 5000 in a grid 860 high, with origin 0 and a bottom
            // margin of 20, ends at 4160.
            const qreal end = contentHeight - grid->height() + grid->property("originY").toReal() +
                              grid->property("bottomMargin").toReal();
            // Both conditions are needed: the end of the list is also reached while the next page
            // is still loading. Until then the loop stays at the end and keeps asking for frames.
            if (bands.bands().size() >= count && y >= end - 1)
                break;
            grid->setProperty("contentY", std::min(y + 40, end));
            view.update();
            settle(16);
        }
        // Sorting lets the median, the 95th percentile and the maximum be read by index: with 200
        // samples these are entries 100, 190 and 199. The samples are nanoseconds, hence the
        // division by 1e6.
        std::sort(frames.begin(), frames.end());
        if (!frames.isEmpty()) {
            double sum = 0;
            for (qint64 f : frames)
                sum += f;
            std::printf("%d bands, %lld frames: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                        int(bands.bands().size()), qlonglong(frames.size()), sum / frames.size() / 1e6,
                        frames.at(frames.size() / 2) / 1e6, frames.at(frames.size() * 95 / 100) / 1e6,
                        frames.last() / 1e6);
        }
    }
    int faults = 0;
    if (mode == u"genres") {
        // A genre the site sends gets its capsule, an empty one too; a band without none.
        QMap<QString, bool> capsules;
        QList<QQuickItem *> queue{view.rootObject()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            // A card is stored only if it has a capsule item, shown or hidden. "No Label" must
            // therefore carry a hidden one, or its key is missing and the comparison below fails.
            if (item->objectName() == u"bandCard")
                for (QQuickItem *part : item->findChildren<QQuickItem *>(QStringLiteral("genreCapsule")))
                    capsules.insert(item->property("name").toString(), part->isVisible());
            queue.append(item->childItems());
        }
        const QMap<QString, bool> expected{{"Doom Hall", true}, {"Quiet Room", true}, {"No Label", false}};
        if (capsules != expected) {
            std::fprintf(stderr, "genre capsules: expected on the first two bands only\n");
            ++faults;
        }
    }
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(args[2]))
        return 1;
    std::printf("saved %s\n", qPrintable(args[2]));
    faults += printSymbolProblems(view.rootObject());
    return qmlWarningCount() == 0 && faults == 0 ? 0 : 1;
}
