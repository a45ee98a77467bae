// The guest page's model against a loopback site: the load, a new slug and late replies, the
// avatar rule, "View Profile", and what the episodes and co-guests hand on.
#include "APIClient.h"
#include "Clock.h"
#include "FakeSite.h"
#include "GuestDetailViewModel.h"
#include "Quiet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds the answer for one guest. The id is the length of the slug, so "a", "bb" and "ccc" get 1,
// 2 and 3, and a test can check by number which guest was applied.
FakeReply guestReply(const QString &slug, const QJsonObject &extra = {})
{
    QJsonObject guest{{"id", slug.size()}, {"name", "Guest " + slug}, {"slug", slug}, {"episode_count", 1}};
    // Fields in extra are added to the basic ones, and one with the same key replaces the basic
    // value.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        guest.insert(it.key(), it.value());
    return FakeReply::json(QJsonDocument(QJsonObject{{"guest", guest}}).toJson(QJsonDocument::Compact));
}

} // namespace

// The site, the client and the clock are built anew for each test function and each data row, so
// counts of requests and held replies start from zero.
class TestGuestDetailViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void avatar_data();
    void avatar();
    void loadKeepsTheGuest();
    void newSlugDropsLateReplies();
    void viewProfile_data();
    void viewProfile();
    void episodesAndCoGuests();

private:
    // Setting the slug here does not load yet. The first request goes out with appear(), which
    // gives a test time to queue replies or connect spies before it.
    std::unique_ptr<GuestDetailViewModel> makeModel(const QString &slug)
    {
        auto model = std::make_unique<GuestDetailViewModel>(m_client.get(), QUrl("https://velmora.example"));
        model->setGuestSlug(slug);
        return model;
    }

    std::unique_ptr<FakeSite> m_site;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<APIClient> m_client;
    std::unique_ptr<ManualClock> m_clock;
};

void TestGuestDetailViewModel::init()
{
    m_site = std::make_unique<FakeSite>();
    QVERIFY(m_site->start());
    // Answers with the guest that was asked for, so the name in the model shows which slug a
    // request carried.
    m_site->setHandler("GET", "/api/guests.php",
                       [](const RecordedRequest &r) { return guestReply(r.query.value("slug")); });
    m_nam = std::make_unique<QNetworkAccessManager>();
    m_clock = std::make_unique<ManualClock>();
    // A member is signed in: the guest page still sends no token.
    m_client = std::make_unique<APIClient>(
        m_site->apiBaseUrl(), "key", m_nam.get(),
        []() -> QCoro::Task<QString> { co_return QStringLiteral("member-token"); }, m_clock.get());
}

void TestGuestDetailViewModel::cleanup()
{
    // The client must not outlive the site or the network manager it uses.
    m_client.reset();
    m_site.reset();
}

void TestGuestDetailViewModel::avatar_data()
{
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("avatar path") << QJsonObject{{"avatar_image", "/uploads/g.jpg"}}
                                 << QUrl("https://velmora.example/uploads/g.jpg");
    // A key that is present with an empty string settles the matter, and the linked photo is not
    // tried. Only an absent or null avatar leads on to "linked_photo_url".
    QTest::newRow("empty avatar: placeholder, linked photo ignored")
        << QJsonObject{{"avatar_image", ""}, {"linked_photo_url", "/members/m.jpg"}} << QUrl();
    // A path is completed with the site address, while the full address in the next row is kept
    // unchanged.
    QTest::newRow("no avatar: the linked photo on the site")
        << QJsonObject{{"linked_photo_url", "/members/m.jpg"}}
        << QUrl("https://velmora.example/members/m.jpg");
    QTest::newRow("null avatar counts as absent")
        << QJsonObject{{"avatar_image", QJsonValue::Null}, {"linked_photo_url", "https://cdn.example/m.jpg"}}
        << QUrl("https://cdn.example/m.jpg");
    QTest::newRow("neither") << QJsonObject{} << QUrl();
}

void TestGuestDetailViewModel::avatar()
{
    QFETCH(QJsonObject, fields);
    QFETCH(QUrl, expected);
    m_site->setReply("GET", "/api/guests.php", guestReply("g", fields));
    auto model = makeModel("g");
    model->appear();
    // The avatar comes with the guest, so the test waits for the content before it reads the
    // address.
    QTRY_COMPARE(model->displayState(), GuestDetailViewModel::Content);
    QCOMPARE(model->avatarURL(), expected);
}

void TestGuestDetailViewModel::loadKeepsTheGuest()
{
    auto model = makeModel("dana");
    // The state is Loading even before appear(), so the page never starts out as failed or blank.
    QCOMPARE(model->displayState(), GuestDetailViewModel::Loading);
    // A guest without an id cannot be decoded, so an answer with status 200 still ends in Failed.
    // The reply serves one request, and the retry gets the handler.
    m_site->queueReply("GET", "/api/guests.php", FakeReply::json(R"({"guest":{"name":"no id"}})"));
    model->appear();
    QTRY_COMPARE(model->displayState(), GuestDetailViewModel::Failed);
    // value_or() turns an absent error into an empty text, so this one check covers both an absent
    // and an empty message.
    QVERIFY(!model->errorMessage().value_or(QString()).isEmpty());

    model->retry();
    // The state changes back within the call, before the site has answered.
    QCOMPARE(model->displayState(), GuestDetailViewModel::Loading);
    QTRY_COMPARE(model->displayState(), GuestDetailViewModel::Content);
    QCOMPARE(model->name(), "Guest dana");
    const QList<RecordedRequest> requests = m_site->requests("GET", "/api/guests.php");
    // One request from appear() and one from retry(). Setting the slug beforehand sent none.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.last().query, (QMap<QString, QString>{{"slug", "dana"}}));
    QVERIFY(requests.last().header("Authorization").isNull());

    // A failed load of another guest keeps the one shown, with no error view.
    m_site->queueReply("GET", "/api/guests.php", FakeReply::json("{}", 500));
    // Once the page has appeared, a new slug loads by itself, without a second appear().
    model->setGuestSlug("gone");
    QTRY_VERIFY(!model->isLoading());
    QVERIFY(model->errorMessage().has_value());
    QCOMPARE(model->displayState(), GuestDetailViewModel::Content);
    QCOMPARE(model->name(), "Guest dana");
}

void TestGuestDetailViewModel::newSlugDropsLateReplies()
{
    auto model = makeModel("a");
    model->appear();
    QTRY_COMPARE(model->name(), "Guest a");

    // "Retry" for "bb", still running when the page moves on to "ccc": it never lands.
    m_site->queueReply("GET", "/api/guests.php", guestReply("bb").held());
    model->setGuestSlug("bb");
    // The request for "bb" has to be at the site and held there before the test goes on, so that
    // its reply is really the late one.
    QTRY_COMPARE(m_site->heldCount(), 1);
    // The event loop does not run between this call and the change to "ccc", so the retry cannot
    // finish before the slug moves on.
    model->retry();
    QCOMPARE(model->name(), "Guest a"); // kept while the new guest loads
    m_site->queueReply("GET", "/api/guests.php", guestReply("ccc").held());
    model->setGuestSlug("ccc");
    QTRY_COMPARE(m_site->heldCount(), 2);
    QList<QString> shown;
    // Connected just before the release, so the list records what the late replies do and nothing
    // from the first load.
    connect(model.get(), &GuestDetailViewModel::guestChanged, this, [&] { shown << model->name(); });
    m_site->releaseHeld();
    QTRY_VERIFY(!model->isLoading());
    Quiet::watch();
    // Comparing the whole list also catches a "Guest bb" that is shown only for a moment before
    // the right guest replaces it.
    QCOMPARE(shown, QList<QString>{"Guest ccc"});
    // The id made by guestReply() from the three letters of "ccc".
    QCOMPARE(model->guestIdValue(), 3.0);
}

void TestGuestDetailViewModel::viewProfile_data()
{
    QTest::addColumn<QJsonValue>("linkedUid"); // undefined: absent
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("linked") << QJsonValue("uid-dana") << true << QStringList{"uid-dana"};
    // An empty uid still counts as a link, so the button is there, but with no member to name the
    // signal is not sent.
    QTest::newRow("empty uid: shown, opens nothing") << QJsonValue("") << true << QStringList{};
    QTest::newRow("not linked") << QJsonValue(QJsonValue::Undefined) << false << QStringList{};
}

void TestGuestDetailViewModel::viewProfile()
{
    QFETCH(QJsonValue, linkedUid);
    QFETCH(bool, shown);
    QFETCH(QStringList, opened);
    QJsonObject fields;
    // Leaves the key out for the row that is not linked, so the model meets an absent field and
    // not a null one.
    if (!linkedUid.isUndefined())
        fields.insert("linked_uid", linkedUid);
    m_site->setReply("GET", "/api/guests.php", guestReply("g", fields));
    auto model = makeModel("g");
    model->appear();
    QTRY_COMPARE(model->displayState(), GuestDetailViewModel::Content);
    QCOMPARE(model->hasLinkedProfile(), shown);
    QSignalSpy members(model.get(), &GuestDetailViewModel::memberSelected);
    model->viewProfile();
    QStringList uids;
    // Collects the uid of each signal, so a profile opened twice fails the comparison just like a
    // wrong one.
    for (const auto &args : members)
        uids << args.at(0).toString();
    QCOMPARE(uids, opened);
}

void TestGuestDetailViewModel::episodesAndCoGuests()
{
    m_site->setReply(
        "GET", "/api/guests.php",
        guestReply("g", {{"episodes", QJsonArray{QJsonObject{{"id", "v1"},
                                                             {"title", "One"},
                                                             {"thumbnail", "/uploads/relative.jpg"},
                                                             {"viewCount", 5},
                                                             {"total_like_count", 2}}}},
                         {"co_guests",
                          QJsonArray{QJsonObject{{"name", "Milo"}, {"slug", "milo"}, {"episode_count", 3}}}},
                         {"is_dog", 1}}));
    auto model = makeModel("g");
    model->appear();
    QTRY_COMPARE(model->displayState(), GuestDetailViewModel::Content);
    // The site sends the number 1, which has to be read as true.
    QVERIFY(model->isDog());
    QCOMPARE(model->guestLink(), "https://velmora.example/guests/g");
    // A thumbnail that is no web address shows the placeholder; the player still gets the text.
    QCOMPARE(model->episodes().value(0).thumbnailURL, QUrl());
    QSignalSpy videos(model.get(), &GuestDetailViewModel::videoSelected);
    model->selectEpisode(0);
    // There is one episode, so row 1 is out of range and must send nothing. The single signal
    // counted next belongs to row 0.
    model->selectEpisode(1);
    QCOMPARE(videos.size(), 1);
    const Video video = videos.first().at(0).value<Video>();
    QCOMPARE(video.id, "v1");
    QCOMPARE(video.thumbnailURL, std::optional<QUrl>(QUrl("/uploads/relative.jpg")));
    // "total_like_count" from the guest's episode arrives as the site's like count of the video
    // handed on.
    QCOMPARE(video.siteLikeCount, std::optional<qint64>(2));

    QCOMPARE(model->coGuests().value(0).countText, "(3)");
    QSignalSpy guests(model.get(), &GuestDetailViewModel::guestSelected);
    // A co-guest is chosen by slug and not by row, and the signal passes on that slug for the next
    // page to load.
    model->selectCoGuest("milo");
    // value() gives an empty result when there is no signal, so the test fails on the comparison
    // instead of reading past the end.
    QCOMPARE(guests.value(0).value(0).toString(), "milo");
}

QTEST_MAIN(TestGuestDetailViewModel)
#include "tst_guestdetailviewmodel.moc"
