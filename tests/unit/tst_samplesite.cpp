#include "APIClient.h"
#include "BandAlbum.h"
#include "BandDetail.h"
#include "BandFollowResponse.h"
#include "FakeSite.h"
#include "Guest.h"
#include "GuestDetail.h"
#include "PaginatedResponse.h"
#include "SampleSite.h"
#include "TaskRunner.h"
#include "Video.h"

#include <QNetworkAccessManager>
#include <QTest>

namespace {

struct OneVideo
{
    Video video;
    static OneVideo fromJson(const JsonObject &o) { return {o.required<Video>(u"video")}; }
};

struct FollowBody
{
    qint64 bandId;
    QString action;
    QJsonObject toJson() const { return {{"band_id", bandId}, {"action", action}}; }
};

} // namespace

// The sample site's replies decode into the app's records, so the app and the screen tests
// can run on them.
class TestSampleSite : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void episodes();
    void bands();
    void guests();
    void maps();
    void follow();

private:
    template <typename T>
    T fetch(const QString &path, const QueryItems &query = {}, bool authenticated = false)
    {
        auto outcome = startTask(m_client->get<T>(path, query, authenticated));
        if (!QTest::qWaitFor([&] { return outcome->done; }, 5000) || !outcome->value)
            qFatal("%s: %s", qPrintable(path), qPrintable(outcome->errorText()));
        return std::move(*outcome->value);
    }

    FakeSite m_site;
    QNetworkAccessManager m_session;
    std::unique_ptr<APIClient> m_client;
};

void TestSampleSite::initTestCase()
{
    SampleSite::install(m_site, VELMORA_SAMPLE_DIR);
    QVERIFY(m_site.start());
    m_client =
        std::make_unique<APIClient>(m_site.apiBaseUrl(), "key", &m_session,
                                    []() -> QCoro::Task<QString> { co_return QStringLiteral("token"); });
}

void TestSampleSite::episodes()
{
    const auto first = fetch<PaginatedResponse<Video>>("videos.php", {{"page", "1"}, {"limit", "24"}});
    QCOMPARE(first.items.size(), 24);
    QCOMPARE(first.pages, 2);
    const auto second = fetch<PaginatedResponse<Video>>("videos.php", {{"page", "2"}, {"limit", "24"}});
    QCOMPARE(first.total, first.items.size() + second.items.size());

    const auto byViews = fetch<PaginatedResponse<Video>>("videos.php", {{"sort", "views"}, {"limit", "100"}});
    QVERIFY(std::is_sorted(byViews.items.begin(), byViews.items.end(),
                           [](const Video &a, const Video &b) { return *a.viewCount > *b.viewCount; }));

    const Video one = fetch<OneVideo>("videos.php", {{"id", first.items.at(3).id}}).video;
    QCOMPARE(one.title, first.items.at(3).title);
}

void TestSampleSite::bands()
{
    const auto list =
        fetch<PaginatedResponse<Band>>("bands.php", {{"page", "1"}, {"limit", "24"}, {"sort", "name"}});
    QVERIFY(list.items.size() >= 10);
    for (const Band &b : list.items) {
        const BandDetail detail = fetch<BandDetailResponse>("bands.php", {{"slug", b.slug}}).band;
        QCOMPARE(detail.id, b.id);
        QCOMPARE(detail.episodeCount, detail.episodes.size());
        fetch<std::optional<BandAlbumsResponse>>("band-albums.php", {{"slug", b.slug}});
    }
    const auto metal = fetch<PaginatedResponse<Band>>("bands.php", {{"genre", "Heavy Metal"}});
    QVERIFY(!metal.items.isEmpty());
    for (const Band &b : metal.items)
        QCOMPARE(b.genre, "Heavy Metal");
    QVERIFY(!fetch<std::optional<BandAlbumsResponse>>("band-albums.php", {{"slug", "no-such-band"}}));
}

void TestSampleSite::guests()
{
    const auto list = fetch<PaginatedResponse<Guest>>("guests.php", {{"page", "1"}, {"limit", "100"}});
    QVERIFY(std::any_of(list.items.begin(), list.items.end(), [](const Guest &g) { return g.isDog; }));
    for (const Guest &g : list.items)
        QCOMPARE(fetch<GuestDetailResponse>("guests.php", {{"slug", g.slug}}).guest.isDog, g.isDog);
}

void TestSampleSite::maps()
{
    const auto videos = fetch<PaginatedResponse<Video>>("videos.php", {{"limit", "100"}}).items;
    const auto bands = fetch<BandMap>("bands-map.php");
    const auto guests = fetch<GuestMap>("guests-map.php");
    for (const Video &v : videos) {
        QCOMPARE(bands.contains(v.id), v.bands.has_value());
        QVERIFY(guests.contains(v.id));
    }
}

void TestSampleSite::follow()
{
    const auto before = fetch<BandFollowStatusResponse>("bands/follow.php", {{"band_id", "101"}}, true);
    QVERIFY(!before.following);
    auto toggled =
        startTask(m_client->post<BandFollowResponse>("bands/follow.php", FollowBody{101, "follow"}, true));
    QTRY_VERIFY(toggled->done);
    QVERIFY2(toggled->value, qPrintable(toggled->errorText()));
    QVERIFY(toggled->value->ok && toggled->value->following);
    QCOMPARE(toggled->value->followerCount, before.followerCount + 1);
    QVERIFY(fetch<BandFollowStatusResponse>("bands/follow.php", {{"band_id", "101"}}, true).following);
}

QTEST_GUILESS_MAIN(TestSampleSite)
#include "tst_samplesite.moc"
