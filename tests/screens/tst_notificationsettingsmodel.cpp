/*
 * Drives NotificationSettingsModel against a scripted site and checks both what the switches show
 * and what is sent. Before each test, init() builds a new SessionFixture, installs a good GET
 * reply and a good POST reply, and signs in, so a test overrides only the reply it is about. Most
 * tests then take a model from loadedModel() and change switches. Held replies freeze a request in
 * flight, which makes the order of saves visible. Checks that nothing was sent come after
 * Quiet::watch().
 */
#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "FakeSite.h"
#include "NotificationSettingsModel.h"
#include "Quiet.h"
#include "SessionFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QtTest>

namespace {

const QString kSettings = QStringLiteral("/api/notifications/settings.php");
// The values are mixed on purpose: a model that ignored the reply and showed all true or all false
// would fail loadShowsTheStoredSwitches().
const QByteArray kStored = R"({"notify_replies":true,"notify_likes":false,"notify_mentions":true,
    "notify_admin":false,"notify_follows":true})";

// A body that is not a JSON object gives an empty object here, so a malformed request fails the
// comparison in the test and does not crash.
QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

} // namespace

class TestNotificationSettingsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void loadShowsTheStoredSwitches();
    void failedLoadLocksTheSwitches_data();
    void failedLoadLocksTheSwitches();
    void nullReplyShowsNothing();
    void eachChangeSavesTheWholeRecord_data();
    void eachChangeSavesTheWholeRecord();
    void quickChangesSendInOrderLatestWins();
    void savesOutliveTheSheet();
    void failedSaveKeepsTheChoice();

private:
    std::unique_ptr<NotificationSettingsModel> loadedModel();

    // Models are handed a raw client pointer from this fixture. They are locals of the test
    // function, so they are gone before cleanup() resets it.
    std::unique_ptr<SessionFixture> m_f;
};

void TestNotificationSettingsModel::init()
{
    m_f = std::make_unique<SessionFixture>();
    QVERIFY(m_f->started);
    m_f->site.setReply("GET", kSettings, FakeReply::json(kStored));
    m_f->site.setReply("POST", kSettings, FakeReply::json(R"({"ok":true})"));
    // signIn() reports failure through the returned exception_ptr, where null means success. The
    // store is polled afterwards because its signed-in state is not assumed to be there on return.
    const std::exception_ptr error = m_f->session.signIn(*m_f->store, QStringLiteral("google"));
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    QTRY_VERIFY(m_f->store->isSignedIn());
}

void TestNotificationSettingsModel::cleanup()
{
    m_f.reset();
}

// Returns once loading has ended, whether it succeeded or not; the failed-load tests rely on that.
// It uses qFatal because QVERIFY does a plain return, which a function with a result cannot
// compile.
std::unique_ptr<NotificationSettingsModel> TestNotificationSettingsModel::loadedModel()
{
    auto model = std::make_unique<NotificationSettingsModel>(m_f->client.get());
    model->appear();
    if (!QTest::qWaitFor([&] { return !model->isLoading(); }, 5000))
        qFatal("The settings did not load");
    return model;
}

void TestNotificationSettingsModel::loadShowsTheStoredSwitches()
{
    // With the reply held, the state during the load can be checked without racing the answer.
    m_f->site.setReply("GET", kSettings, FakeReply::json(kStored).held());
    NotificationSettingsModel model(m_f->client.get());
    QVERIFY(model.isLoading()); // the spinner from the first frame
    model.appear();
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    QVERIFY(model.isLoading());
    QVERIFY(!model.isEditable());
    m_f->site.releaseHeld();
    QTRY_VERIFY(!model.isLoading());
    QVERIFY(model.isEditable());
    QCOMPARE(model.notifyReplies(), true);
    QCOMPARE(model.notifyLikes(), false);
    QCOMPARE(model.notifyMentions(), true);
    QCOMPARE(model.notifyFollows(), true);
    QCOMPARE(model.notifyAdmin(), false);
    const RecordedRequest load = m_f->site.requests("GET", kSettings).constFirst();
    QVERIFY(load.header("Authorization").startsWith("Bearer "));
    QVERIFY(load.query.isEmpty());
}

// Every readable switch value in these bodies is false, while the test expects all switches on. A
// model that kept part of a rejected reply would therefore be caught. One missing key, or a 0 in
// place of false, rejects the whole record.
void TestNotificationSettingsModel::failedLoadLocksTheSwitches_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("server error") << 500 << QByteArray("{}");
    QTest::newRow("missing key") << 200 << QByteArray(R"({"notify_replies":false,"notify_likes":false,
        "notify_mentions":false,"notify_admin":false})");
    QTest::newRow("not a boolean") << 200 << QByteArray(R"({"notify_replies":0,"notify_likes":false,
        "notify_mentions":false,"notify_admin":false,"notify_follows":false})");
}

void TestNotificationSettingsModel::failedLoadLocksTheSwitches()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_f->site.setReply("GET", kSettings, FakeReply::json(body, status));
    auto model = loadedModel();
    QVERIFY(model->hasSettings());
    QVERIFY(model->notifyReplies() && model->notifyLikes() && model->notifyMentions() &&
            model->notifyFollows() && model->notifyAdmin());
    QVERIFY(!model->isEditable());
    // Nothing the member did not see loaded is sent.
    model->setNotifyLikes(false);
    // The setter is refused while the model is not editable, so the switch stays on.
    QVERIFY(model->notifyLikes());
    Quiet::watch();
    QCOMPARE(m_f->site.requestCount("POST", kSettings), 0);
}

// A JSON null is told apart from a failed load: here hasSettings() is false, while a failed load
// still has settings to show, all on and locked.
void TestNotificationSettingsModel::nullReplyShowsNothing()
{
    m_f->site.setReply("GET", kSettings, FakeReply::json("null"));
    auto model = loadedModel();
    QVERIFY(!model->hasSettings());
    QVERIFY(!model->isEditable());
    model->setNotifyReplies(false);
    Quiet::watch();
    QCOMPARE(m_f->site.requestCount("POST", kSettings), 0);
}

void TestNotificationSettingsModel::eachChangeSavesTheWholeRecord_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("key");
    QTest::newRow("replies") << "notifyReplies"
                             << "notify_replies";
    QTest::newRow("likes") << "notifyLikes"
                           << "notify_likes";
    QTest::newRow("mentions") << "notifyMentions"
                              << "notify_mentions";
    QTest::newRow("follows") << "notifyFollows"
                             << "notify_follows";
    QTest::newRow("admin") << "notifyAdmin"
                           << "notify_admin";
}

void TestNotificationSettingsModel::eachChangeSavesTheWholeRecord()
{
    QFETCH(QString, property);
    QFETCH(QString, key);
    auto model = loadedModel();
    // Only the changed key differs from the stored record. For "likes", stored false becomes true
    // and the other four keys must be sent with their stored values.
    QJsonObject expected = QJsonDocument::fromJson(kStored).object();
    const bool flipped = !expected.value(key).toBool();
    expected.insert(key, flipped);
    // setProperty() returns false for a name that is not a declared property, so a misspelt or
    // removed property fails here.
    QVERIFY(model->setProperty(property.toLatin1(), flipped));
    QCOMPARE(model->property(property.toLatin1()).toBool(), flipped);
    QTRY_COMPARE(m_f->site.requestCount("POST", kSettings), 1);
    const RecordedRequest save = m_f->site.requests("POST", kSettings).constFirst();
    QCOMPARE(bodyOf(save), expected);
    QVERIFY(save.header("Authorization").startsWith("Bearer "));
}

void TestNotificationSettingsModel::quickChangesSendInOrderLatestWins()
{
    auto model = loadedModel();
    // The first save stays unanswered, so the next two changes are made while it is in flight.
    m_f->site.queueReply("POST", kSettings, FakeReply::json(R"({"ok":true})").held());
    model->setNotifyReplies(false);
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    model->setNotifyMentions(false);
    model->setNotifyFollows(false);
    Quiet::watch();
    // Still one request: a change made during a save waits and does not start a second one
    // alongside it.
    QCOMPARE(m_f->site.requestCount("POST", kSettings), 1);
    m_f->site.releaseHeld();
    QTRY_COMPARE(m_f->site.requestCount("POST", kSettings), 2);
    Quiet::watch();
    const auto saves = m_f->site.requests("POST", kSettings);
    QCOMPARE(saves.size(), 2);
    // The first body was fixed when it was sent and holds only the first change. The two later
    // changes share the second body, so three changes make two requests.
    QCOMPARE(bodyOf(saves.at(0)).value("notify_replies"), false);
    QCOMPARE(bodyOf(saves.at(0)).value("notify_mentions"), true);
    const QJsonObject last = bodyOf(saves.at(1));
    QCOMPARE(last, (QJsonObject{{"notify_replies", false},
                                {"notify_likes", false},
                                {"notify_mentions", false},
                                {"notify_admin", false},
                                {"notify_follows", false}}));
}

void TestNotificationSettingsModel::savesOutliveTheSheet()
{
    auto model = loadedModel();
    m_f->site.queueReply("POST", kSettings, FakeReply::json(R"({"ok":true})").held());
    model->setNotifyReplies(false);
    QTRY_COMPARE(m_f->site.heldCount(), 1);
    // This change has to wait behind the held save, and the model is destroyed before that save is
    // answered. The second POST can arrive only if waiting saves do not depend on the model.
    model->setNotifyAdmin(true);
    model.reset(); // "Done": the sheet goes at once
    m_f->site.releaseHeld();
    QTRY_COMPARE(m_f->site.requestCount("POST", kSettings), 2);
    QCOMPARE(bodyOf(m_f->site.requests("POST", kSettings).at(1)).value("notify_admin"), true);
}

void TestNotificationSettingsModel::failedSaveKeepsTheChoice()
{
    auto model = loadedModel();
    // Replaces the good POST reply from init(). Likes is stored as false, so a true value after
    // the failed save shows that the choice was not rolled back.
    m_f->site.setReply("POST", kSettings, FakeReply::json(R"({"ok":false,"error":"nope"})", 500));
    model->setNotifyLikes(true);
    QTRY_COMPARE(m_f->site.requestCount("POST", kSettings), 1);
    Quiet::watch();
    QVERIFY(model->notifyLikes());
    QVERIFY(model->isEditable());
}

QTEST_GUILESS_MAIN(TestNotificationSettingsModel)
#include "tst_notificationsettingsmodel.moc"
