// The band page's model and its follow button's model against a loopback site: the two loads,
// "Retry", a new slug and late replies, the sections' data, and every follow path.
#include "BandDetailViewModel.h"
#include "FollowButtonModel.h"
#include "PlayerFixture.h"
#include "Quiet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The smallest band these tests send, with the name derived from the slug: bandJson(1, "a") is
// "Band a". The count 12345 has five digits so that grouping or shortening it would show in the
// texts compared later.
QJsonObject bandJson(int id, const QString &slug, const QJsonObject &extra = {})
{
    QJsonObject band{{"id", id}, {"name", "Band " + slug}, {"slug", slug}, {"episode_count", 12345}};
    // Inserting under a key that exists replaces its value, so extra can override the defaults as
    // well as add fields.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        band.insert(it.key(), it.value());
    return band;
}

// The site's reply wraps the record in a "band" object; decodeBand takes the bare record instead.
FakeReply bandReply(int id, const QString &slug, const QJsonObject &extra = {})
{
    return FakeReply::json(
        QJsonDocument(QJsonObject{{"band", bandJson(id, slug, extra)}}).toJson(QJsonDocument::Compact));
}

// Skips the network and the envelope, for tests that look only at what is computed from a decoded
// band.
BandDetail decodeBand(const QJsonObject &json)
{
    return JsonField::decode<BandDetail>(JsonObject(json, {}));
}

} // namespace

// Each test that talks to the site builds its own PlayerFixture and works on it in order: prepare
// replies and the session, start the loads with appear(), wait with QTRY_ macros, then check the
// model and what the site recorded. The tests of compactNumber, statCells and asVideo call the
// conversions directly and need no fixture. Models are locals, so they are gone before the next
// test replaces the fixture whose client and store they were given.
class TestBandDetailViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compactNumber_data();
    void compactNumber();
    void statCells_data();
    void statCells();
    void loadsAndTokens();
    void failuresAndRetry();
    void newSlugKeepsThePageAndDropsLateReplies();
    void sectionData();
    void episodeAsVideo_data();
    void episodeAsVideo();
    void follow_data();
    void follow();
    void followSignedOutAndLateStatus();

private:
    // Owns the site, the client and the session store. A new one also starts with an empty request
    // list, which the exact request counts in the tests depend on.
    std::unique_ptr<PlayerFixture> m_f;
    std::unique_ptr<BandDetailViewModel> makeModel(const QString &slug);
    // Paths are written from below /api/ here, so "bands.php" finds the requests answered by
    // setReply's "/api/bands.php".
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        return m_f->requests(method, path);
    }
};

// Replaces the fixture, so a test calls this once, before it sets any reply. Setting the slug here
// sends nothing yet: the loads begin with appear(), which leaves the test time to prepare replies
// and sign in or out. The address given is the one links and site pictures are joined to; requests
// go to the loopback site through the client.
std::unique_ptr<BandDetailViewModel> TestBandDetailViewModel::makeModel(const QString &slug)
{
    m_f = std::make_unique<PlayerFixture>();
    auto model = std::make_unique<BandDetailViewModel>(m_f->client.get(), m_f->store.get(),
                                                       QUrl("https://velmora.example"));
    model->setBandSlug(slug);
    return model;
}

void TestBandDetailViewModel::compactNumber_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1,000") << qint64(1000) << "1.0K";
    QTest::newRow("2,340") << qint64(2340) << "2.3K";
    // The unit is chosen before rounding: 999,999 is below a million, so it is divided by 1,000,
    // and 999.999 to one decimal becomes 1000.0.
    QTest::newRow("999,999: the unit changes only at a million") << qint64(999'999) << "1000.0K";
    QTest::newRow("1,000,000") << qint64(1'000'000) << "1.0M";
    QTest::newRow("1,500,000") << qint64(1'500'000) << "1.5M";
    QTest::newRow("-5") << qint64(-5) << "-5";
    // A negative number is below the first threshold of 1,000 whatever its size, so it is never
    // shortened.
    QTest::newRow("-5,000 stays plain") << qint64(-5000) << "-5000";
}

void TestBandDetailViewModel::compactNumber()
{
    QFETCH(qint64, number);
    QFETCH(QString, expected);
    // Not the member's locale: always a decimal point.
    QLocale::setDefault(QLocale(QLocale::German));
    // With the German default a locale-aware format would write 2340 as "2,3K".
    QCOMPARE(BandDetailViewModel::compactNumber(number), expected);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

void TestBandDetailViewModel::statCells_data()
{
    QTest::addColumn<QJsonValue>("stats");
    QTest::addColumn<QStringList>("expected"); // value=label
    QTest::newRow("no statistics: no cells") << QJsonValue() << QStringList{};
    // total_comments gets no cell. The episode cell takes bandJson's 12345 and leaves it plain,
    // where views and fires go through the short form, which would have made it 12.3K.
    const QJsonObject base{{"total_views", 2340}, {"total_fires", 1'500'000}, {"total_comments", 3}};
    QTest::newRow("no first episode: three cells")
        << QJsonValue(base) << QStringList{"2.3K=Views", "1.5M=Fires", "12345=Episodes"};
    QJsonObject since = base;
    since.insert("first_episode", "2019-05-10 18:00:00");
    QTest::newRow("since the year") << QJsonValue(since)
                                    << QStringList{"2.3K=Views", "1.5M=Fires", "12345=Episodes",
                                                   "2019=Since"};
    // The key's presence decides whether there is a fourth cell, its content only what the cell
    // says. The row above holds its own copy of the object and keeps the 2019 date.
    since.insert("first_episode", "");
    QTest::newRow("an empty first episode keeps the cell")
        << QJsonValue(since) << QStringList{"2.3K=Views", "1.5M=Fires", "12345=Episodes", "=Since"};
}

void TestBandDetailViewModel::statCells()
{
    QFETCH(QJsonValue, stats);
    QFETCH(QStringList, expected);
    QJsonObject json = bandJson(1, "a");
    // The row without statistics leaves the key out altogether instead of sending null.
    if (!stats.isUndefined() && !stats.isNull())
        json.insert("stats", stats);
    QStringList cells;
    // The cells are joined in the order they come, so the comparison checks their order too.
    for (const auto &[value, label] : BandDetailViewModel::statCells(decodeBand(json)))
        cells << value + "=" + label;
    QCOMPARE(cells, expected);
}

void TestBandDetailViewModel::loadsAndTokens()
{
    auto model = makeModel("iron-fog");
    m_f->site.setReply("GET", "/api/bands.php", bandReply(1, "iron-fog"));
    // A valid JSON body holding just null, which the album load has to accept as "nothing there".
    m_f->site.setReply("GET", "/api/band-albums.php", FakeReply::json("null"));
    // The page counts as loading before appear() has asked for anything, so it has no empty state
    // to show first.
    QCOMPARE(model->displayState(), BandDetailViewModel::Loading);
    QVERIFY(m_f->signOut());
    model->appear();
    QTRY_COMPARE(model->displayState(), BandDetailViewModel::Content);
    // The band's arrival says nothing about the album request, so that one gets its own wait
    // before its headers are read.
    QTRY_COMPARE(requests("GET", "band-albums.php").size(), 1);
    QVERIFY(requests("GET", "bands.php").last().header("Authorization").isNull());
    QCOMPARE(requests("GET", "bands.php").last().query.value("slug"), "iron-fog");
    QVERIFY(model->albums().isEmpty()); // a null reply: no discography, no error
    QCOMPARE(model->errorMessage(), std::nullopt);

    // Signed in when the load starts: the member's token, and still none for the albums.
    QVERIFY(m_f->signIn());
    // Once the page has appeared, a new slug starts both loads by itself. The standing reply still
    // describes iron-fog, which does not matter here: only the request headers are compared.
    model->setBandSlug("glass-anvil");
    // last() below would give the earlier, signed-out request if it were read before this load was
    // through.
    QTRY_VERIFY(!model->isLoading());
    QTRY_COMPARE(requests("GET", "band-albums.php").size(), 2);
    QVERIFY(!requests("GET", "bands.php").last().header("Authorization").isEmpty());
    QVERIFY(requests("GET", "band-albums.php").last().header("Authorization").isNull());
}

void TestBandDetailViewModel::failuresAndRetry()
{
    auto model = makeModel("iron-fog");
    m_f->site.setReply("GET", "/api/band-albums.php",
                       FakeReply::json(R"({"albums":[{"id":1,"title":"First","year":1999}]})"));
    // A queued reply answers one request and then makes way for the standing one. This one arrives
    // intact but has no id, so it is the decoding that fails, and that must count as a failed
    // load.
    m_f->site.queueReply("GET", "/api/bands.php", FakeReply::json(R"({"band":{"name":"no id"}})"));
    model->appear();
    QTRY_COMPARE(model->displayState(), BandDetailViewModel::Failed);
    QVERIFY(!model->errorMessage().value_or(QString()).isEmpty());
    QTRY_COMPARE(model->albums().size(), 1); // loaded, yet not shown without a band

    // "Retry" asks for the band alone.
    m_f->site.setReply("GET", "/api/bands.php", bandReply(1, "iron-fog"));
    model->retry();
    // retry() leaves the failed state within the call, before any reply.
    QCOMPARE(model->displayState(), BandDetailViewModel::Loading);
    QTRY_COMPARE(model->displayState(), BandDetailViewModel::Content);
    QCOMPARE(requests("GET", "bands.php").size(), 2);
    QCOMPARE(requests("GET", "band-albums.php").size(), 1);

    // A failure with a band shown keeps the band and shows nothing.
    m_f->site.setReply("GET", "/api/bands.php", FakeReply::json("{}", 500));
    model->retry();
    // With a band shown the display state stays Content throughout, so only the loading flag tells
    // when the failed reply has been dealt with.
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(model->errorMessage().has_value());
    QCOMPARE(model->displayState(), BandDetailViewModel::Content);
    QCOMPARE(model->name(), "Band iron-fog");
}

// Both handlers put the requested slug into their reply, so the name, id and album title on the
// model tell which request was applied.
void TestBandDetailViewModel::newSlugKeepsThePageAndDropsLateReplies()
{
    auto model = makeModel("a");
    m_f->site.setHandler("GET", "/api/bands.php", [](const RecordedRequest &r) {
        const QString slug = r.query.value("slug");
        return bandReply(slug == "a" ? 1 : 2, slug);
    });
    m_f->site.setHandler("GET", "/api/band-albums.php", [](const RecordedRequest &r) {
        return FakeReply::json(
            QStringLiteral(R"({"albums":[{"id":1,"title":"%1"}]})").arg(r.query.value("slug")).toUtf8());
    });
    model->appear();
    QTRY_COMPARE(model->name(), "Band a");
    QTRY_COMPARE(model->albums().size(), 1);

    // Another band: the previous one stays on screen while it loads, its discography goes at once.
    m_f->site.queueReply("GET", "/api/bands.php", bandReply(2, "b").held());
    model->setBandSlug("b");
    QCOMPARE(model->displayState(), BandDetailViewModel::Content);
    QVERIFY(model->albums().isEmpty());
    QCOMPARE(model->name(), "Band a");
    // The queued reply goes to whichever band request comes first. Waiting until the site holds it
    // makes sure "b" has taken it and not the request for "a" below.
    QTRY_COMPARE(m_f->site.heldCount(), 1);

    // Back to "a" before "b" answers: b's reply, when it comes, changes nothing.
    model->setBandSlug("a");
    // This request finds the queue empty and is answered by the handler at once, while b's reply
    // is still held.
    QTRY_VERIFY(!model->isLoading());
    m_f->site.releaseHeld();
    QTRY_COMPARE(m_f->site.heldCount(), 0);
    // A reply that is dropped gives no signal to wait for, so the checks come after a quiet spell.
    // Had b's reply been applied, the name would be "Band b" and the id 2.
    Quiet::watch();
    QCOMPARE(model->name(), "Band a");
    QCOMPARE(model->bandId(), 1);
    QVERIFY(!model->isLoading());
    QCOMPARE(model->albums().value(0).title, "a");

    // A failed load of a new band leaves the previous one, with no error view.
    m_f->site.queueReply("GET", "/api/bands.php", FakeReply::json(R"({"ok":false})", 404));
    model->setBandSlug("gone");
    QTRY_VERIFY(!model->isLoading());
    QCOMPARE(model->displayState(), BandDetailViewModel::Content);
    QCOMPARE(model->name(), "Band a");
}

void TestBandDetailViewModel::sectionData()
{
    auto model = makeModel("a");
    // The two episode figures are equal on purpose, so a difference between their texts can only
    // come from the formatting. The thumbnail is a local file address, which must not reach the
    // view.
    const QJsonObject extra{
        {"genre", ""},
        {"hero_image", "/uploads/bands/a.jpg"},
        {"episodes", QJsonArray{QJsonObject{{"id", "v1"},
                                            {"title", "One"},
                                            {"thumbnail", "file:///etc/passwd"},
                                            {"viewCount", 1234567},
                                            {"total_like_count", 1234567}}}},
        {"related_bands", QJsonArray{QJsonObject{{"name", "B"}, {"slug", "b"}}}},
        {"vazavar_topics",
         QJsonArray{QJsonObject{{"id", 5}, {"title", "T"}, {"vote_score", -3}, {"comment_count", 1500}}}}};
    m_f->site.setReply("GET", "/api/bands.php", bandReply(1, "a", extra));
    // The raw strings need the delimiter json because the text contains alert(1) followed by a
    // quote, which would end a plain raw string there.
    m_f->site.setReply(
        "GET", "/api/band-albums.php",
        FakeReply::json(
            R"json({"albums":[{"id":1,"title":"A","year":0,"cover_url":"/relative.jpg",)json"
            R"json("apple_music_url":"javascript:alert(1)","spotify_url":"https://s.example/a",)json"
            R"json("youtube_music_url":"not a url","pandora_url":"http://p.example/a"}]})json"));
    // The C locale writes no group separators, so the grouping of the view count would not show
    // without this.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    model->appear();
    QTRY_VERIFY(!model->isLoading());
    QTRY_COMPARE(model->albums().size(), 1);

    QCOMPARE(model->genre(), QVariant(QString())); // empty, yet shown
    // era was not sent and gives a null value, unlike genre, which was sent empty; the view can
    // tell the two apart.
    QVERIFY(model->era().isNull());
    // Plain digits even under the US locale, where grouping would give 12,345.
    QCOMPARE(model->episodeCountText(), "12345 episodes");
    // A site path for the hero picture is joined to the site's address.
    QCOMPARE(model->heroURL(), QUrl("https://velmora.example/uploads/bands/a.jpg"));
    QCOMPARE(model->bandLink(), "https://velmora.example/bands/a");

    // value(0) on an empty list returns a default card, so a missing section fails a comparison
    // instead of stopping the program.
    const EpisodeCard episode = model->episodes().value(0);
    QCOMPARE(episode.viewsText, "1,234,567");
    QCOMPARE(episode.firesText, "1234567");
    QCOMPARE(episode.thumbnailURL, QUrl()); // only web pictures load
    const BandTopicCard topic = model->topics().value(0);
    QCOMPARE(topic.voteScore, "-3");
    QCOMPARE(topic.commentCount, "1500");

    // Only web links get a button, the later ones moving up; covers are never joined to the site.
    const AlbumCard album = model->albumList().value(0);
    // The year 0 stands for no year and gives no text, not "0".
    QCOMPARE(album.yearText, QString());
    QCOMPARE(album.coverURL, QUrl());
    QStringList links;
    // Four addresses were sent and two survive, the https and the http one. Each keeps the symbol
    // of its own service although it moved up.
    for (const AlbumLink &link : album.links)
        links << link.symbol + " " + link.url;
    QCOMPARE(links, (QStringList{"waveform https://s.example/a", "radio http://p.example/a"}));

    QSignalSpy selected(model.get(), &BandDetailViewModel::bandSelected);
    model->selectRelatedBand("b");
    QCOMPARE(selected.value(0).value(0).toString(), "b");
    QLocale::setDefault(QLocale::c());
}

void TestBandDetailViewModel::episodeAsVideo_data()
{
    QTest::addColumn<QJsonValue>("thumbnail");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("absolute") << QJsonValue("https://img.example/t.jpg") << QUrl("https://img.example/t.jpg");
    // The path is left relative here, where the band's hero picture was joined to the site.
    QTest::newRow("a site path, unchanged") << QJsonValue("/uploads/t.jpg") << QUrl("/uploads/t.jpg");
    QTest::newRow("does not parse") << QJsonValue("http://[bad") << QUrl();
    QTest::newRow("absent") << QJsonValue() << QUrl();
}

void TestBandDetailViewModel::episodeAsVideo()
{
    QFETCH(QJsonValue, thumbnail);
    QFETCH(QUrl, expected);
    QJsonObject json{{"id", "v9"},      {"title", "Nine"},
                     {"slug", "nine"},  {"publishedAt", "2024-01-01 18:00:00"},
                     {"viewCount", 10}, {"total_like_count", 3}};
    // The "absent" row leaves the key out of the episode.
    if (!thumbnail.isNull())
        json.insert("thumbnail", thumbnail);
    const Video video = JsonField::decode<BandEpisode>(JsonObject(json, {})).asVideo();
    QCOMPARE(video.id, "v9");
    QCOMPARE(video.title, "Nine");
    QCOMPARE(video.thumbnailURL.value_or(QUrl()), expected);
    // An unset address and an empty one look the same after value_or above, so this checks that a
    // missing or unreadable thumbnail leaves the field unset.
    QCOMPARE(video.thumbnailURL.has_value(), !expected.isEmpty());
    QCOMPARE(video.viewCount, std::optional<qint64>(10));
    // The site's own likes land in a field apart from likeCount, which stays unset below. The
    // publishing date is not carried over either, although the episode has one.
    QCOMPARE(video.siteLikeCount, std::optional<qint64>(3));
    QVERIFY(!video.description && !video.publishedAt && !video.likeCount && !video.status && !video.bands);
}

// "reported" lists the counts the button announces: first its own guess of one up or down, then
// the settled value. A plain follow from 4 announces 5 and, when the site confirms 5, announces it
// again.
void TestBandDetailViewModel::follow_data()
{
    QTest::addColumn<int>("startCount");
    QTest::addColumn<bool>("startFollowing");
    QTest::addColumn<QByteArray>("reply"); // empty: the request fails
    QTest::addColumn<int>("replyStatus");
    QTest::addColumn<bool>("endFollowing");
    QTest::addColumn<int>("endCount");
    QTest::addColumn<QList<int>>("reported");
    QTest::newRow("follow") << 4 << false << QByteArray(R"({"ok":true,"following":true,"follower_count":5})")
                            << 200 << true << 5 << QList<int>{5, 5};
    QTest::newRow("the site disagrees")
        << 4 << false << QByteArray(R"({"ok":true,"following":false,"follower_count":9})") << 200 << false
        << 9 << QList<int>{5, 9};
    QTest::newRow("failure restores")
        << 4 << true << QByteArray("{}") << 500 << true << 4 << QList<int>{3, 4};
    QTest::newRow("ok false restores")
        << 4 << false << QByteArray(R"({"ok":false,"following":true,"follower_count":5})") << 200 << false
        << 4 << QList<int>{5, 4};
    QTest::newRow("a field missing restores") << 4 << false << QByteArray(R"({"ok":true,"following":true})")
                                              << 200 << false << 4 << QList<int>{5, 4};
    // The guess is not held at zero: 0 followers less one is announced as -1 until the site's 0
    // arrives.
    QTest::newRow("unfollow at 0 goes to -1 first")
        << 0 << true << QByteArray(R"({"ok":true,"following":false,"follower_count":0})") << 200 << false << 0
        << QList<int>{-1, 0};
}

void TestBandDetailViewModel::follow()
{
    QFETCH(int, startCount);
    QFETCH(bool, startFollowing);
    QFETCH(QByteArray, reply);
    QFETCH(int, replyStatus);
    QFETCH(bool, endFollowing);
    QFETCH(int, endCount);
    QFETCH(QList<int>, reported);

    m_f = std::make_unique<PlayerFixture>();
    QVERIFY(m_f->signIn());
    m_f->site.setReply("GET", "/api/bands/follow.php",
                       FakeReply::json(QStringLiteral(R"({"following":%1,"follower_count":%2})")
                                           .arg(startFollowing ? "true" : "false")
                                           .arg(startCount)
                                           .toUtf8()));
    // The answer is held so that the state right after the click can be checked before the site
    // has said anything.
    m_f->site.setReply("POST", "/api/bands/follow.php", FakeReply::json(reply, replyStatus).held());
    FollowButtonModel button(m_f->client.get(), m_f->store.get());
    button.setBandId(42);
    button.appear();
    // The status must be in before the click, since the guess and a later restore both start from
    // it.
    QTRY_VERIFY(button.followerCount() == startCount && button.isFollowing() == startFollowing);

    QList<int> counts;
    // Connected only now, so the count announced by the status load is not in the list.
    connect(&button, &FollowButtonModel::followerCountChanged, this, [&](qint64 c) { counts << int(c); });
    button.toggle();
    QCOMPARE(button.isFollowing(), !startFollowing); // at once
    QVERIFY(button.isLoading());
    // Were it not ignored, a second request would go out and the count of one below would fail.
    button.toggle(); // disabled while the toggle runs
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    m_f->site.releaseHeld();
    QTRY_VERIFY(!button.isLoading());
    QCOMPARE(button.isFollowing(), endFollowing);
    QCOMPARE(button.followerCount(), qint64(endCount));
    QCOMPARE(counts, reported);

    const QList<RecordedRequest> posts = m_f->requests("POST", "bands/follow.php");
    QCOMPARE(posts.size(), 1);
    // The action follows the state before the click. The band's id is a number in the body and
    // text in the status query.
    QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(),
             (QJsonObject{{"band_id", 42}, {"action", startFollowing ? "unfollow" : "follow"}}));
    QVERIFY(!posts.first().header("Authorization").isEmpty());
    QCOMPARE(m_f->requests("GET", "bands/follow.php").first().query.value("band_id"), "42");
}

void TestBandDetailViewModel::followSignedOutAndLateStatus()
{
    m_f = std::make_unique<PlayerFixture>();
    QVERIFY(m_f->signOut());
    auto button = std::make_unique<FollowButtonModel>(m_f->client.get(), m_f->store.get());
    button->setBandId(1);
    button->appear();
    button->toggle();
    Quiet::watch();
    QVERIFY(!button->isSignedIn());
    QVERIFY(!button->isFollowing());
    QCOMPARE(button->followerCountText(), QString());
    // Counts requests of every kind, so neither showing nor clicking the button while signed out
    // may reach the site.
    QCOMPARE(m_f->site.requests().size(), 0);

    // Signing in enables it, but the status waits for the button to be shown again.
    QSignalSpy signedIn(button.get(), &FollowButtonModel::signedInChanged);
    QVERIFY(m_f->signIn());
    QVERIFY(button->isSignedIn());
    // At least once, as the number of signals a sign-in causes is not fixed here.
    QVERIFY(signedIn.size() >= 1);
    QCOMPARE(m_f->requests("GET", "bands/follow.php").size(), 0);

    // A status for the band shown before never lands on the next one.
    m_f->site.queueReply("GET", "/api/bands/follow.php",
                         FakeReply::json(R"({"following":true,"follower_count":77})").held());
    m_f->site.setReply("GET", "/api/bands/follow.php",
                       FakeReply::json(R"({"following":false,"follower_count":1})"));
    button->appear();
    // Band 1's request must have taken the queued reply before the id changes, or band 2 would get
    // it and the test would prove nothing.
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    button->setBandId(2);
    // A button already shown loads the new band's status without another appear(). The late reply
    // would have turned this into "(77)".
    QTRY_COMPARE(button->followerCountText(), "(1)");
    m_f->site.releaseHeld();
    Quiet::watch();
    QCOMPARE(button->followerCountText(), "(1)");
    QVERIFY(!button->isFollowing());

    // A toggle whose button goes away finishes without touching it.
    m_f->site.setReply("POST", "/api/bands/follow.php",
                       FakeReply::json(R"({"ok":true,"following":true,"follower_count":2})").held());
    button->toggle();
    // The request has to be at the site before the button is destroyed, so that its reply really
    // arrives with nobody there to take it.
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    button.reset();
    m_f->site.releaseHeld();
    QTRY_COMPARE(m_f->site.heldCount(), 0);
    // Nothing is left to compare: the test passes if handling the reply does not touch the
    // destroyed button. The client and store are still alive in the fixture.
    Quiet::watch();
}

QTEST_MAIN(TestBandDetailViewModel)
#include "tst_banddetailviewmodel.moc"
