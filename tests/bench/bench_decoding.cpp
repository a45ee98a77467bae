/*
 * Times how long JSON replies take to become records. A generator builds the payload once, before
 * the timed loop, and the benchmark's argument sets how many records it holds. The episode page is
 * measured whole, as Qt's parse alone and as record reading alone, on the same 24-episode payload,
 * so the two parts can be set against the whole. The band list is measured whole only, through the
 * template it shares with the episode page.
 */
#include "Band.h"
#include "PaginatedResponse.h"
#include "Video.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// A "videos.php" page as the site sends it: every field present, two bands per episode.
QByteArray episodePage(int count)
{
    QJsonArray videos;
    for (int i = 0; i < count; ++i) {
        // The padding keeps the id at 11 characters while i is below 100: 7 gives "dQw4w9WgX07".
        // The day wraps after 28, so i = 27 gives day 28 and i = 28 gives day 01, and the date
        // stays a real one whatever the count.
        videos.append(QJsonObject{
            {"id", QStringLiteral("dQw4w9WgX%1").arg(i, 2, 10, QLatin1Char('0'))},
            {"title", QStringLiteral("Episode %1: Stories from the road with the band").arg(i)},
            {"description", QString(400, QLatin1Char('d'))},
            {"thumbnail", QStringLiteral("https://img.velmora.example/thumbs/%1/maxresdefault.jpg").arg(i)},
            {"publishedAt",
             QStringLiteral("2025-03-%1T18:00:00.000Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
            {"viewCount", 120000 + i},
            {"likeCount", 3400 + i},
            {"site_like_count", 12 + i},
            {"status", "active"},
            {"bands", QJsonArray{QJsonObject{{"slug", "iron-fog"}, {"name", "Iron Fog"}},
                                 QJsonObject{{"slug", "glass-anvil"}, {"name", "Glass Anvil"}}}},
        });
    }
    // The totals are fixed and fit a page of 24: 210 episodes fill 9 pages. Another count leaves
    // them unchanged.
    return QJsonDocument(QJsonObject{{"videos", videos}, {"page", 1}, {"pages", 9}, {"total", 210}})
        .toJson(QJsonDocument::Compact);
}

// A "bands.php" reply of directory items.
QByteArray bandList(int count)
{
    QJsonArray bands;
    for (int i = 0; i < count; ++i) {
        bands.append(QJsonObject{
            {"id", i + 1},
            {"name", QStringLiteral("Band number %1").arg(i)},
            {"slug", QStringLiteral("band-number-%1").arg(i)},
            {"genre", "Heavy Metal"},
            {"era", "1980s"},
            {"episode_count", i % 7},
            {"follower_count", i * 3},
            {"hero_image", QStringLiteral("/uploads/bands/band-number-%1.jpg").arg(i)},
            {"bio_preview", QString(120, QLatin1Char('b'))},
        });
    }
    return QJsonDocument(QJsonObject{{"bands", bands}, {"page", 1}, {"pages", 1}, {"total", count}})
        .toJson(QJsonDocument::Compact);
}

template <typename Reply> void decodeReply(benchmark::State &state, QByteArray (*makeReply)(int))
{
    const QByteArray bytes = makeReply(int(state.range(0)));
    for (auto _ : state) {
        // The reply is destroyed at the end of each pass, so the time covers freeing the records
        // as well as building them.
        auto reply = decodeJson<Reply>(bytes);
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_EpisodePage(benchmark::State &state)
{
    decodeReply<PaginatedResponse<Video>>(state, episodePage);
}
BENCHMARK(BM_EpisodePage)->Arg(24)->Unit(benchmark::kMicrosecond);

// The floor under the episode page: Qt's parse of the same bytes, with no record read.
void BM_EpisodePageParseOnly(benchmark::State &state)
{
    const QByteArray bytes = episodePage(int(state.range(0)));
    for (auto _ : state) {
        auto document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_EpisodePageParseOnly)->Arg(24)->Unit(benchmark::kMicrosecond);

// The rest of the episode page: reading the records out of a document parsed once.
void BM_EpisodePageDecodeOnly(benchmark::State &state)
{
    // The loop reads the first element of this list as the whole reply, so the list must not be
    // empty. No byte rate is set, because the timed part parses no bytes.
    const QJsonArray document = parseJsonBodyAsList(episodePage(int(state.range(0))));
    for (auto _ : state) {
        auto reply = decodeJsonValue<PaginatedResponse<Video>>(*document.constBegin(), JsonPath());
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_EpisodePageDecodeOnly)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_BandList(benchmark::State &state)
{
    decodeReply<PaginatedResponse<Band>>(state, bandList);
}
BENCHMARK(BM_BandList)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
