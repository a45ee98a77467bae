/*
 * Tests the sign-in service that runs inside the app: it restores a stored session, accepts Apple,
 * Google and Facebook credentials, hands out its own token and signs out, also over a keychain
 * that fails or is locked. EmbeddedHostedAuth keeps its session in a secret store and reports the
 * user to listeners, which the tests record in Reports. The first report arrives through the event
 * loop, so tests wait for it before they go on. Time and random bytes come from fakes, which makes
 * expiry and tokens predictable. Tests that span several runs keep the keychain contents and the
 * files, and build the store and service anew.
 */
#include "AppSettings.h"
#include "AuthStore.h"
#include "Clock.h"
#include "EmbeddedHostedAuth.h"
#include "FakeIdentityProviders.h"
#include "FakeSite.h"
#include "FixedSecureRandom.h"
#include "HostedServices.h"
#include "KeychainSecretStore.h"
#include "MemorySecretStore.h"
#include "PlatformError.h"
#include "StreamingServer.h"
#include "TaskOutcome.h"
#include "TaskRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// A session in the form in which the service stores it under the key "session"; signInAndOut reads
// uid and idToken back from the same form.
const QByteArray kStoredSession =
    R"({"uid":"abc123","idToken":"stored-token","displayName":"Rock Fan","email":"fan@example.com"})";

// A keychain that answers only when the test's clock says so.
class SlowSecretStore : public MemorySecretStore
{
public:
    explicit SlowSecretStore(Clock *clock) : m_clock(clock) {}
    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        // The 100 ms pass when the test advances the clock, so a read stays open until then. The
        // key is taken by value because it must survive this suspension.
        co_await m_clock->sleep(std::chrono::milliseconds(100));
        co_return co_await MemorySecretStore::read(key);
    }

private:
    Clock *m_clock;
};

// Makes an Apple id token that carries the SHA-256 of the nonce, while the credential carries the
// raw one. Giving the credential another nonce therefore produces a mismatch. The default exp is
// the start of 2100 in Unix seconds, far beyond the test clock's 2026.
QString appleToken(const QString &rawNonce, qint64 exp = 4102444800,
                   const QString &sub = QStringLiteral("s-1"))
{
    return FakeIdentityProviders::makeToken({{QStringLiteral("sub"), sub},
                                             {QStringLiteral("nonce"), AuthStore::sha256Hex(rawNonce)},
                                             {QStringLiteral("email"), QStringLiteral("fan@example.com")},
                                             {QStringLiteral("name"), QStringLiteral("Rock Fan")},
                                             {QStringLiteral("exp"), exp}});
}

// The system keychain as the store sees it: entries that outlive a run, and failures on demand.
struct KeychainContents
{
    enum State {
        Working,
        // As a locked Secret Service answers without a prompt: reads find nothing, a removal
        // reports done and removes nothing, a write fails.
        Locked,
        // Removals report done and remove nothing; reads still see the entry.
        IgnoresRemovals,
    };

    QHash<QString, QByteArray> entries;
    QSet<QByteArray> failNext; // "read", "write" or "remove": the next one fails
    State state = Working;
    // Counts attempts, failed ones included, because keychainRead raises it before anything can
    // throw.
    int reads = 0;

    void failIfAsked(const QByteArray &operation)
    {
        // remove() tells whether the name was in the set, so a requested failure is used up by the
        // first call that meets it. A locked keychain fails writes as long as it stays locked; for
        // reads and removals the callers handle that state, since those do not throw then.
        if (failNext.remove(operation) || (state == Locked && operation == "write"))
            throw PlatformError(QStringLiteral("Keychain locked"));
    }
};

// Replaces just the three steps that touch the real keychain, so the fallback to memory and the
// lists of removed and absent keys are the real KeychainSecretStore's. The contents are not owned
// and must outlive the store.
class FlakyKeychain : public KeychainSecretStore
{
public:
    FlakyKeychain(KeychainContents *contents, const QString &pendingRemovalsFile,
                  const QString &absentKeysFile = {})
        : KeychainSecretStore(QStringLiteral("VelmoraTest"), pendingRemovalsFile, nullptr, absentKeysFile),
          m_contents(contents)
    {}

protected:
    QCoro::Task<std::optional<QByteArray>> keychainRead(QString key) override
    {
        ++m_contents->reads;
        m_contents->failIfAsked("read");
        const auto it = m_contents->entries.constFind(key);
        // Locked looks exactly like a missing entry: no value and no error. A store cannot take
        // such a read as proof that a removal worked.
        if (it == m_contents->entries.cend() || m_contents->state == KeychainContents::Locked)
            co_return std::nullopt;
        co_return *it;
    }
    QCoro::Task<void> keychainWrite(QString key, QByteArray value) override
    {
        m_contents->failIfAsked("write");
        m_contents->entries.insert(key, value);
        co_return;
    }
    QCoro::Task<void> keychainRemove(QString key) override
    {
        m_contents->failIfAsked("remove");
        if (m_contents->state == KeychainContents::Working)
            m_contents->entries.remove(key);
        co_return;
    }

private:
    KeychainContents *m_contents;
};

// The token names nothing but a subject, which is enough together with the access token; the
// "Google, no access token" row shows that it is refused alone. The fixed subject makes repeated
// sign-ins the same account.
AuthCredential googleCredential()
{
    return AuthCredential::google(
        FakeIdentityProviders::makeToken({{QStringLiteral("sub"), QStringLiteral("g-1")}}),
        QStringLiteral("ya29.access"));
}

// Keeps the reports in order of arrival; an empty optional means that nobody is signed in. The
// listener captures this, so the object must stay in place while the service may still call it.
struct Reports
{
    QList<std::optional<HostedAuthUser>> seen;
    HostedAuth::StateListener listener()
    {
        return [this](const std::optional<HostedAuthUser> &user) { seen.append(user); };
    }
};

// A service with an empty keychain and a listener whose first report has arrived.
struct Started
{
    // The order of the members matters. auth takes pointers to the three above it, and handle is
    // made from auth and reports, so each has to be constructed before its user.
    MemorySecretStore secrets;
    FixedSecureRandom random;
    ManualClock clock; // 2026-01-01 12:00 UTC
    EmbeddedHostedAuth auth{&secrets, &random, &clock};
    Reports reports;
    HostedAuth::ListenerHandle handle = auth.addStateDidChangeListener(reports.listener());

    // Exactly one report is expected: with none or with a second one the wait times out and
    // returns false.
    bool firstReportArrived()
    {
        return QTest::qWaitFor([this] { return reports.seen.size() == 1; });
    }
};

} // namespace

class TestEmbeddedHostedAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoresTheStoredSession();
    void firstReportWithoutASession();
    void restoresOnlyWhenAskedWhenSoMade();
    void signInAndOut();
    void rejectsBadCredentials_data();
    void rejectsBadCredentials();
    void signInDuringTheRestoreWins();
    void facebookMemberIsTheProvidersId_data();
    void facebookMemberIsTheProvidersId();
    void facebookProfileReplyPastTheLimit_data();
    void facebookProfileReplyPastTheLimit();
    void keychainFallsBackToMemory();
    void filesPastTheirLimitAreIgnored();
    void removalListThatIsNoFileIsIgnored_data();
    void removalListThatIsNoFileIsIgnored();
    void signOutAfterAKeychainFailure_data();
    void signOutAfterAKeychainFailure();
    void signOutHoldsWhileTheKeychainKeepsTheEntry_data();
    void signOutHoldsWhileTheKeychainKeepsTheEntry();
    void signedOutStartsLeaveTheKeychainAlone();
};

void TestEmbeddedHostedAuth::restoresTheStoredSession()
{
    MemorySecretStore secrets;
    // Stored before the service exists, so that its restore finds the session.
    QCoro::waitFor(secrets.write(QStringLiteral("session"), kStoredSession));
    FixedSecureRandom random;
    ManualClock clock;
    EmbeddedHostedAuth auth(&secrets, &random, &clock);
    auth.useUserAccessGroup(std::nullopt);
    Reports early;
    auth.addStateDidChangeListener(early.listener());
    QTRY_COMPARE(early.seen.size(), 1);
    QCOMPARE(early.seen.first()->uid, QStringLiteral("abc123"));
    QCOMPARE(early.seen.first()->email, QStringLiteral("fan@example.com"));
    // Every request asks again: the token is handed out each time, not once.
    for (int read = 0; read < 2; ++read)
        QCOMPARE(QCoro::waitFor(auth.idToken(*early.seen.first(), false)), QStringLiteral("stored-token"));

    // A later listener hears the state too, but never inside its registration.
    Reports late;
    auth.addStateDidChangeListener(late.listener());
    QVERIFY(late.seen.isEmpty());
    QTRY_COMPARE(late.seen.size(), 1);
    QCOMPARE(late.seen.first(), early.seen.first());
    // The earlier listener is not told again when another one joins.
    QCOMPARE(early.seen.size(), 1);
}

void TestEmbeddedHostedAuth::restoresOnlyWhenAskedWhenSoMade()
{
    MemorySecretStore secrets;
    QCoro::waitFor(secrets.write(QStringLiteral("session"), kStoredSession));
    FixedSecureRandom random;
    ManualClock clock;
    // This mode turns off the automatic restore that the other tests rely on.
    EmbeddedHostedAuth auth(&secrets, &random, &clock, nullptr, EmbeddedHostedAuth::Restore::onRequest);
    Reports reports;
    auth.addStateDidChangeListener(reports.listener());
    // Several rounds of the event loop give an automatic restore the chance to show itself.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QVERIFY(reports.seen.isEmpty());
    QVERIFY(!auth.hasRestored());

    // Asking twice must lead to a single report, which the count after ten more rounds confirms.
    auth.restoreSession();
    auth.restoreSession();
    QTRY_COMPARE(reports.seen.size(), 1);
    QCOMPARE(reports.seen.first()->uid, QStringLiteral("abc123"));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(reports.seen.size(), 1);
}

void TestEmbeddedHostedAuth::firstReportWithoutASession()
{
    Started s;
    QVERIFY(s.firstReportArrived());
    QVERIFY(!s.reports.seen.first());
    // From here on the listener is off the list, so the sign-in below must leave the count at the
    // one report from the start.
    s.auth.removeStateDidChangeListener(s.handle);
    QCoro::waitFor(s.auth.signIn(googleCredential()));
    QCOMPARE(s.reports.seen.size(), 1);
}

void TestEmbeddedHostedAuth::signInAndOut()
{
    Started s;
    QVERIFY(s.firstReportArrived());

    const QString nonce = QStringLiteral("raw-nonce");
    const HostedAuthUser user =
        QCoro::waitFor(s.auth.signIn(AuthCredential::apple(appleToken(nonce), nonce)));
    QCOMPARE(user.email, QStringLiteral("fan@example.com"));
    QCOMPARE(user.displayName, QStringLiteral("Rock Fan"));
    // The service makes its own uid; Apple's subject in the token is just "s-1".
    QCOMPARE(user.uid.size(), 28);
    QVERIFY(!user.uid.contains(u'/'));
    // The first report was the empty start, the second is this sign-in.
    QCOMPARE(s.reports.seen.size(), 2);
    QCOMPARE(*s.reports.seen.last(), user);

    // The site gets the service's own token, never the provider's.
    const QString token = QCoro::waitFor(s.auth.idToken(user, false));
    // The token can be compared with a literal because the random source is fixed. Asking again
    // must return this same token, not a new one.
    QCOMPARE(token, QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8"));
    QCOMPARE(QCoro::waitFor(s.auth.idToken(user, false)), token);
    const QJsonObject stored =
        QJsonDocument::fromJson(*QCoro::waitFor(s.secrets.read(QStringLiteral("session")))).object();
    QCOMPARE(stored.value(QStringLiteral("uid")).toString(), user.uid);
    QCOMPARE(stored.value(QStringLiteral("idToken")).toString(), token);

    // The same account is the same member next time.
    const HostedAuthUser again =
        QCoro::waitFor(s.auth.signIn(AuthCredential::apple(appleToken(nonce), nonce)));
    QCOMPARE(again.uid, user.uid);

    s.auth.signOut();
    // Four reports: the start, two sign-ins and the sign-out, so signing in again as the same
    // member is reported too. The count is checked right after the call, which means that signOut
    // reports before it returns, while the removal from the store may finish later.
    QCOMPARE(s.reports.seen.size(), 4);
    QVERIFY(!s.reports.seen.last());
    QTRY_VERIFY(!s.secrets.contains(QStringLiteral("session")));
    // The token is refused even to a caller that still holds the old user.
    QVERIFY(taskOutcome(s.auth.idToken(user, false)));
}

void TestEmbeddedHostedAuth::rejectsBadCredentials_data()
{
    // The four columns follow the order in which the test fills AuthCredential. It builds the
    // credential directly, so combinations that should not occur can be tried.
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("idToken");
    QTest::addColumn<QString>("accessToken");
    QTest::addColumn<QString>("rawNonce");

    // The token holds the hash of "a" while the credential says "b".
    QTest::newRow("Apple, nonce of another sign-in") << "apple.com" << appleToken(QStringLiteral("a")) << ""
                                                     << "b";
    QTest::newRow("Apple, no raw nonce") << "apple.com" << appleToken(QString()) << ""
                                         << "";
    // The expiry is 2026-01-01 00:00 UTC, twelve hours before the time of the clock in Started.
    // The nonce matches, so the expiry alone is at fault.
    QTest::newRow("Apple, expired") << "apple.com" << appleToken(QStringLiteral("n"), 1767225600) << ""
                                    << "n";
    QTest::newRow("Apple, not a token") << "apple.com"
                                        << "not-a-token"
                                        << ""
                                        << "n";
    QTest::newRow("Apple, no subject")
        << "apple.com" << appleToken(QStringLiteral("n"), 4102444800, QString()) << ""
        << "n";
    QTest::newRow("Google, no access token")
        << "google.com" << FakeIdentityProviders::makeToken({{QStringLiteral("sub"), QStringLiteral("g")}})
        << ""
        << "";
    QTest::newRow("Facebook, no token") << "facebook.com"
                                        << ""
                                        << ""
                                        << "";
    // An access token is given, so the refusal does not come from a missing one.
    QTest::newRow("unknown provider") << "example.com"
                                      << ""
                                      << "token"
                                      << "";
}

void TestEmbeddedHostedAuth::rejectsBadCredentials()
{
    QFETCH(QString, provider);
    QFETCH(QString, idToken);
    QFETCH(QString, accessToken);
    QFETCH(QString, rawNonce);

    Started s; // "expired" ended at midnight
    QVERIFY(s.firstReportArrived());

    QVERIFY(taskOutcome(s.auth.signIn(AuthCredential{provider, idToken, accessToken, rawNonce})));
    // A refused sign-in leaves no trace: no further report, no current user and nothing stored.
    QCOMPARE(s.reports.seen.size(), 1);
    QVERIFY(!s.auth.currentUser());
    QVERIFY(!s.secrets.contains(QStringLiteral("session")));
}

void TestEmbeddedHostedAuth::signInDuringTheRestoreWins()
{
    ManualClock clock;
    SlowSecretStore secrets(&clock);
    QCoro::waitFor(secrets.MemorySecretStore::write(QStringLiteral("session"), kStoredSession));
    FixedSecureRandom random;
    EmbeddedHostedAuth auth(&secrets, &random, &clock);
    Reports reports;
    auth.addStateDidChangeListener(reports.listener());
    QTRY_COMPARE(clock.pendingCount(), 1); // the stored session is being read

    // The sign-in completes although the stored session is still being read.
    QCoro::waitFor(auth.signIn(googleCredential()));
    const QString signedIn = auth.currentUser()->uid;
    // Now the old read finishes and brings the stored session. The restore has to count as done
    // without replacing the member who signed in meanwhile, and without a report of its own: the
    // single one is the sign-in.
    clock.advance(100);
    QVERIFY(auth.hasRestored());
    QCOMPARE(auth.currentUser()->uid, signedIn);
    QCOMPARE(reports.seen.size(), 1);
}

void TestEmbeddedHostedAuth::facebookMemberIsTheProvidersId_data()
{
    QTest::addColumn<int>("status"); // 0: the provider cannot be reached
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("error");

    const QString refused = QStringLiteral("The supplied auth credential is malformed or has expired.");
    QTest::newRow("known member") << 200 << QByteArray(R"({"id":"10150000000000001"})") << QString();
    QTest::newRow("token refused") << 400
                                   << QByteArray(
                                          R"({"error":{"message":"Invalid OAuth access token.","code":190}})")
                                   << refused;
    QTest::newRow("no id") << 200 << QByteArray(R"({"name":"Rock Fan"})") << refused;
    // The digits of the "known member" row, sent as a JSON number, are refused: the id has to be
    // text.
    QTest::newRow("id not text") << 200 << QByteArray(R"({"id":10150000000000001})") << refused;
    // An unreachable provider gets a message of its own, so it is not mistaken for a bad
    // credential.
    QTest::newRow("not reachable") << 0 << QByteArray()
                                   << QStringLiteral("The identity provider could not be reached.");
}

void TestEmbeddedHostedAuth::facebookMemberIsTheProvidersId()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, error);

    FakeSite site;
    QVERIFY(site.start());
    site.setReply("GET", QStringLiteral("/me"), FakeReply::json(reply, status));
    QUrl endpoint = site.baseUrl().resolved(QUrl(QStringLiteral("/me")));
    // The second site is started just to obtain an address. It is destroyed at the end of this
    // block, so nothing answers there when the sign-in asks.
    if (status == 0) {
        FakeSite closed;
        QVERIFY(closed.start());
        endpoint = closed.baseUrl().resolved(QUrl(QStringLiteral("/me")));
    }
    QNetworkAccessManager network;
    Started s;
    // Set before the first sign-in, so that the profile request goes to the fake site.
    s.auth.setFacebookProfileEndpoint(&network, endpoint);
    QVERIFY(s.firstReportArrived());

    // Facebook hands out a new token at every sign-in; the member stays the same.
    QList<HostedAuthUser> members;
    // The first token contains "+", "&" and "=", which have a meaning of their own in a query.
    // Unless they are escaped, the site would receive another token, and the comparison at the end
    // would fail.
    for (const QString &token : {QStringLiteral("EAA+first&x=1"), QStringLiteral("EAAsecond")}) {
        auto outcome = startTask(s.auth.signIn(AuthCredential::facebook(token)));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->errorText(), error);
        if (outcome->value)
            members.append(*outcome->value);
        // This also runs after a refused attempt. Nobody is signed in then, so it must not produce
        // a report: the error rows expect the count to stay at 1.
        s.auth.signOut();
    }
    if (!error.isEmpty()) {
        QVERIFY(members.isEmpty());
        QCOMPARE(s.reports.seen.size(), 1);
        return;
    }
    QCOMPARE(members.size(), 2);
    QCOMPARE(members.first().uid, members.last().uid);
    // The provider is asked about each token as it was given, for the id alone.
    const auto asked = site.requests("GET", QStringLiteral("/me"));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.first().query.value(QStringLiteral("access_token")), QStringLiteral("EAA+first&x=1"));
    QCOMPARE(asked.first().query.value(QStringLiteral("fields")), QStringLiteral("id"));
    QCOMPARE(asked.last().query.value(QStringLiteral("access_token")), QStringLiteral("EAAsecond"));
}

void TestEmbeddedHostedAuth::facebookProfileReplyPastTheLimit_data()
{
    QTest::addColumn<qint64>("bytes"); // the body's size; -1: it never ends
    QTest::addColumn<QString>("error");
    // Taken from the class so that the rows follow a new limit. The warning expected in the test
    // spells out 65536 and would have to be changed by hand.
    const qint64 limit = EmbeddedHostedAuth::kMaxProfileReplyBytes;
    const QString refused = QStringLiteral("The supplied auth credential is malformed or has expired.");
    QTest::newRow("at the limit") << limit << QString();
    QTest::newRow("one byte over") << limit + 1 << refused;
    QTest::newRow("without end") << qint64(-1) << refused;
}

void TestEmbeddedHostedAuth::facebookProfileReplyPastTheLimit()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, error);
    // The member's id, padded with white space, which JSON allows inside an object.
    const QByteArray head = R"({"id":"10150000000000001")";
    // The filler is what remains after the head and the one-byte tail, so the whole body has
    // exactly the wanted size. At the limit it is still complete JSON and accepted. A filler of -1
    // asks for a body that does not end.
    StreamingServer facebook(
        {.head = head, .fillerBytes = bytes < 0 ? -1 : bytes - head.size() - 1, .tail = "}"});
    QVERIFY(facebook.start());
    QNetworkAccessManager network;
    Started s;
    s.auth.setFacebookProfileEndpoint(&network, facebook.baseUrl().resolved(QUrl(QStringLiteral("/me"))));
    QVERIFY(s.firstReportArrived());

    // Besides hiding the message, ignoreMessage fails the test if it does not appear, so this also
    // requires the warning to be logged.
    if (!error.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             "Facebook's profile reply went past 65536 bytes and was ended there");
    auto outcome = startTask(s.auth.signIn(AuthCredential::facebook(QStringLiteral("EAAsample"))));
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), error);
    QCOMPARE(s.auth.currentUser().has_value(), error.isEmpty());
    if (!error.isEmpty()) {
        QTRY_VERIFY(!facebook.hasOpenConnection()); // the transfer was ended, not left to run
        // The oversized reply is not asked for a second time.
        QCOMPARE(facebook.requestCount(), 1);
    }
}

void TestEmbeddedHostedAuth::keychainFallsBackToMemory()
{
    // Without a session bus no keychain runs here; with one, the real keychain answers.
    KeychainSecretStore keychain(QStringLiteral("VelmoraTest"));
    QCoro::waitFor(keychain.write(QStringLiteral("probe"), "secret"));
    QCOMPARE(QCoro::waitFor(keychain.read(QStringLiteral("probe"))), std::optional<QByteArray>("secret"));
    QCoro::waitFor(keychain.remove(QStringLiteral("probe")));
    // A removed entry reads as an empty optional, not as an error.
    QCOMPARE(QCoro::waitFor(keychain.read(QStringLiteral("probe"))), std::optional<QByteArray>());
    // Nothing is claimed when a bus address is set, because a bus does not guarantee a keychain
    // service behind it.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QVERIFY(keychain.usesMemory());
}

void TestEmbeddedHostedAuth::filesPastTheirLimitAreIgnored()
{
    // Valid JSON, padded with white space past 64 KiB.
    const auto padded = [](const QByteArray &json) { return json + QByteArray(64 * 1024, ' '); };
    QTemporaryDir dir;
    const QString removals = dir.filePath(QStringLiteral("keychain-removals.json"));
    const QString configuration = dir.filePath(QStringLiteral("hosted-services.json"));
    // Both files would have a visible effect if they were read: one marks the session as removed,
    // the other names a different project and service. The padding alone is 65,536 bytes, so the
    // JSON before it puts each file over the limit.
    for (const auto &[path, json] :
         {std::pair{removals, padded(R"(["session"])")},
          std::pair{configuration, padded(R"({"projectId":"other","keychainService":"Other"})")}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(json) == json.size());
    }

    // Announced before the store is built, so that the warning is expected whenever the store gets
    // to reading its list.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("The list of keychain entries to keep removed "
                                                   "is not read: Larger than 65536 bytes: ") +
                                    removals));
    KeychainContents keychain;
    FlakyKeychain secrets(&keychain, removals);
    QVERIFY(!secrets.isRemovalPending(QStringLiteral("session")));

    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(configuration + QStringLiteral(" is larger than 64 KiB; the defaults are used")));
    const HostedServices::Configuration read = HostedServices::readConfiguration(configuration);
    QCOMPARE(read.projectId, QStringLiteral("velmora-local"));
    QCOMPARE(read.keychainService, QStringLiteral("Velmora"));
}

void TestEmbeddedHostedAuth::removalListThatIsNoFileIsIgnored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    // Nothing ever writes to it: reading must not wait for a writer.
    QTest::newRow("a pipe") << "pipe";
    // The store writes its list in place; a link there was put by someone else.
    QTest::newRow("a link to a list") << "link";
}

void TestEmbeddedHostedAuth::removalListThatIsNoFileIsIgnored()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString removals = dir.filePath(QStringLiteral("keychain-removals.json"));
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(removals));
    } else if (kind == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(removals).constData(), 0600), 0);
    } else {
        // The target is a valid list that names the session. If the link were followed, the
        // removal would be pending and the last check would fail.
        const QString target = dir.filePath(QStringLiteral("elsewhere.json"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(R"(["session"])") > 0);
        file.close();
        QVERIFY(QFile::link(target, removals));
    }

    // A folder, a pipe and a link are refused with the same words, so one expected message serves
    // the three rows.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("The list of keychain entries to keep "
                                                   "removed is not read: Not a regular file: ") +
                                    removals));
    KeychainContents keychain;
    FlakyKeychain secrets(&keychain, removals);
    QVERIFY(!secrets.isRemovalPending(QStringLiteral("session")));
}

void TestEmbeddedHostedAuth::signOutAfterAKeychainFailure_data()
{
    QTest::addColumn<QByteArray>("failing"); // the keychain operation that fails once
    QTest::newRow("reading the session at start") << QByteArray("read");
    QTest::newRow("storing a new session") << QByteArray("write");
    QTest::newRow("removing it at sign-out") << QByteArray("remove");
}

// Plays two runs over the same keychain and removal list. One keychain operation fails once during
// the first run; in the second, the member must still be signed out.
void TestEmbeddedHostedAuth::signOutAfterAKeychainFailure()
{
    QFETCH(QByteArray, failing);
    QTemporaryDir dir;
    const QString removals = dir.filePath(QStringLiteral("keychain-removals.json"));
    KeychainContents keychain;
    keychain.entries.insert(QStringLiteral("session"), kStoredSession); // kept by an earlier run
    // Used up by the first matching call, so the second run meets a keychain that works.
    keychain.failNext.insert(failing);
    FixedSecureRandom random;
    ManualClock clock;
    {
        // The log says what failed, never the session itself.
        QTest::ignoreMessage(
            QtWarningMsg, failing == "remove"
                              ? "The keychain entry \"session\" could not be removed (Keychain locked); it "
                                "will not be read back"
                              : "Keychain unavailable (Keychain locked); the session is kept in memory for "
                                "this run");
        FlakyKeychain secrets(&keychain, removals);
        EmbeddedHostedAuth auth(&secrets, &random, &clock);
        Reports reports;
        auth.addStateDidChangeListener(reports.listener());
        QTRY_COMPARE(reports.seen.size(), 1);
        // A failed read counts as no session; in the other rows the stored one is restored.
        QCOMPARE(reports.seen.first().has_value(), failing != "read");
        // The "remove" row signs out of the restored session. The others need a sign-in: "read"
        // starts with nobody signed in, and "write" needs something to store.
        if (failing != "remove")
            QCoro::waitFor(auth.signIn(googleCredential()));
        auth.signOut();
        // The removal may finish after signOut has returned, so this waits for either outcome: the
        // entry is gone, or its removal is noted for later.
        QTRY_VERIFY(!keychain.entries.contains(QStringLiteral("session")) ||
                    secrets.isRemovalPending(QStringLiteral("session")));
        // After a failed read or write the session lives in memory, yet signing out must still
        // remove the older entry from the keychain. Just the failed removal leaves it behind.
        QCOMPARE(keychain.entries.contains(QStringLiteral("session")), failing == "remove");
    }

    // The next run: the member stays signed out, and the stored copy is gone for good.
    FlakyKeychain secrets(&keychain, removals);
    EmbeddedHostedAuth auth(&secrets, &random, &clock);
    Reports reports;
    auth.addStateDidChangeListener(reports.listener());
    QTRY_COMPARE(reports.seen.size(), 1);
    QVERIFY(!reports.seen.first());
    QVERIFY(!keychain.entries.contains(QStringLiteral("session")));
    // The second start carried out the noted removal, so the note itself has to be cleared as
    // well.
    QVERIFY(!secrets.isRemovalPending(QStringLiteral("session")));
}

void TestEmbeddedHostedAuth::signOutHoldsWhileTheKeychainKeepsTheEntry_data()
{
    QTest::addColumn<int>("atSignOut");       // the keychain's state at "Sign Out"
    QTest::addColumn<QList<int>>("atStarts"); // then at each later start, the last one working
    QTest::addColumn<QString>("warning");     // logged at sign-out
    QTest::newRow("working") << int(KeychainContents::Working) << QList<int>{KeychainContents::Working}
                             << QString();
    // No warning is expected: a locked keychain shows no entry, so the store cannot see that its
    // removal did nothing. The removal must stay pending all the same.
    QTest::newRow("locked, unlocked by the next start")
        << int(KeychainContents::Locked) << QList<int>{KeychainContents::Working} << QString();
    QTest::newRow("locked for a few starts")
        << int(KeychainContents::Locked)
        << QList<int>{KeychainContents::Locked, KeychainContents::Locked, KeychainContents::Working}
        << QString();
    // Here the store can still read the entry after removing it, so it warns at sign-out and again
    // at the start in the same state.
    QTest::newRow("removals reported done, entry still seen")
        << int(KeychainContents::IgnoresRemovals)
        << QList<int>{KeychainContents::IgnoresRemovals, KeychainContents::Working}
        << "The keychain entry \"session\" is still there after its removal; it will not be read back";
}

void TestEmbeddedHostedAuth::signOutHoldsWhileTheKeychainKeepsTheEntry()
{
    QFETCH(int, atSignOut);
    QFETCH(QList<int>, atStarts);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString removals = dir.filePath(QStringLiteral("keychain-removals.json"));
    KeychainContents keychain;
    FixedSecureRandom random;
    ManualClock clock;
    QNetworkAccessManager network;
    const AppSettings settings{QVariantMap{}};
    // One run of the app: the real session store over the hosted service and the keychain.
    struct Run
    {
        // The order follows the dependencies: auth points to secrets, and store points to auth.
        // Destruction runs backwards, so each goes before what it points to.
        FlakyKeychain secrets;
        EmbeddedHostedAuth auth;
        AuthStore store;
        Run(KeychainContents *keychain, const QString &removals, FixedSecureRandom *random,
            ManualClock *clock, QNetworkAccessManager *network, const SignInSettings &settings)
            : secrets(keychain, removals), auth(&secrets, random, clock),
              store(AuthStore::Dependencies{&auth, settings, network, random, {}})
        {}
    };
    {
        // The block ends this run before the next one starts. The keychain contents and the
        // removal list are what carry the session's fate over.
        Run run(&keychain, removals, &random, &clock, &network, settings.signInSettings());
        QTRY_VERIFY(!run.store.isLoading());
        QCoro::waitFor(run.auth.signIn(googleCredential()));
        QTRY_VERIFY(run.store.isSignedIn());
        QVERIFY(keychain.entries.contains(QStringLiteral("session")));

        // Changed after the sign-in, so the session was stored while the keychain still worked.
        keychain.state = KeychainContents::State(atSignOut);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        run.store.signOut();
        QTRY_VERIFY(!run.store.isSignedIn());
        // The removal stays pending when it could not be confirmed, even though the keychain
        // reported it as done.
        QCOMPARE(run.secrets.isRemovalPending(QStringLiteral("session")),
                 atSignOut != KeychainContents::Working);
        // The record holds the key alone, never the session.
        QFile record(removals);
        // A missing file is accepted and compares like an empty list, since a run without pending
        // removals need not have one.
        const QJsonArray keys = record.open(QIODevice::ReadOnly)
                                    ? QJsonDocument::fromJson(record.readAll()).array()
                                    : QJsonArray();
        QCOMPARE(keys, atSignOut != KeychainContents::Working ? QJsonArray{QStringLiteral("session")}
                                                              : QJsonArray());
    }
    // With the states Locked, Locked, Working, the first two starts leave the entry and the
    // pending removal in place, and the third clears both. The member must be signed out at each
    // of the three.
    for (int i = 0; i < atStarts.size(); ++i) {
        keychain.state = KeychainContents::State(atStarts.at(i));
        if (keychain.state == KeychainContents::IgnoresRemovals)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        Run run(&keychain, removals, &random, &clock, &network, settings.signInSettings());
        QTRY_VERIFY(!run.store.isLoading());
        QVERIFY2(!run.store.isSignedIn(), qPrintable(QString("start %1").arg(i + 1)));
        // Forgotten only once the keychain has shown the entry and then no longer does.
        const bool gone = keychain.state == KeychainContents::Working;
        // Compared without waiting: once the store has stopped loading, a pending removal has
        // already been tried.
        QCOMPARE(keychain.entries.contains(QStringLiteral("session")), !gone);
        QCOMPARE(run.secrets.isRemovalPending(QStringLiteral("session")), !gone);
    }

    // A new sign-in is restored again at the next start.
    {
        Run run(&keychain, removals, &random, &clock, &network, settings.signInSettings());
        QTRY_VERIFY(!run.store.isLoading());
        QCoro::waitFor(run.auth.signIn(googleCredential()));
        QTRY_VERIFY(run.store.isSignedIn());
    }
    Run run(&keychain, removals, &random, &clock, &network, settings.signInSettings());
    // This run does not sign in, so the session can come from the keychain alone. A removal note
    // left over from before would keep it hidden.
    QTRY_VERIFY(run.store.isSignedIn());
}

// Counts keychain reads across several starts to show when the store may skip the keychain: after
// it has seen that the entry is absent, and not after a failed read. What it learned is kept in a
// second file beside the removal list.
void TestEmbeddedHostedAuth::signedOutStartsLeaveTheKeychainAlone()
{
    QTemporaryDir dir;
    const QString removals = dir.filePath(QStringLiteral("keychain-removals.json"));
    const QString absent = dir.filePath(QStringLiteral("keychain-absent.json"));
    KeychainContents keychain;
    FixedSecureRandom random;
    ManualClock clock;
    // One start of the app, which restores the stored session.
    struct Start
    {
        FlakyKeychain secrets;
        EmbeddedHostedAuth auth;
        Reports reports;
        Start(KeychainContents *keychain, const QString &removals, const QString &absent,
              FixedSecureRandom *random, ManualClock *clock)
            : secrets(keychain, removals, absent), auth(&secrets, random, clock)
        {
            // Added in the body, when auth and reports both exist. The listener points into this
            // object, so a Start must not be moved.
            auth.addStateDidChangeListener(reports.listener());
        }
        bool restored()
        {
            return QTest::qWaitFor([this] { return !reports.seen.isEmpty(); });
        }
        // Call this after restored() has returned true; the list must not be empty for
        // constFirst().
        bool signedIn() const { return reports.seen.constFirst().has_value(); }
    };
    // A session kept from before this store remembered anything: read and restored.
    keychain.entries.insert(QStringLiteral("session"), kStoredSession);
    {
        Start start(&keychain, removals, absent, &random, &clock);
        QVERIFY(start.restored());
        QVERIFY(start.signedIn());
        QCOMPARE(keychain.reads, 1);
        QVERIFY(!start.secrets.isKnownAbsent(QStringLiteral("session")));
        start.auth.signOut();
        // The removal runs on after signOut, and the key counts as absent once the entry has been
        // seen gone, so this has to wait.
        QTRY_VERIFY(start.secrets.isKnownAbsent(QStringLiteral("session")));
        QVERIFY(!keychain.entries.contains(QStringLiteral("session")));
    }
    // Signed out, and seen gone: later starts do not ask the keychain.
    for (int i = 0; i < 2; ++i) {
        // The counter runs on across starts, so each start is measured against the value just
        // before it.
        const int reads = keychain.reads;
        Start start(&keychain, removals, absent, &random, &clock);
        QVERIFY(start.restored());
        QVERIFY(!start.signedIn());
        QCOMPARE(keychain.reads, reads);
    }
    // A sign-in is restored at the next start.
    {
        Start start(&keychain, removals, absent, &random, &clock);
        QVERIFY(start.restored());
        // Storing a session must also end the key's standing as absent, or the next start would
        // skip the keychain and come up signed out.
        QCoro::waitFor(start.auth.signIn(googleCredential()));
        QTRY_VERIFY(keychain.entries.contains(QStringLiteral("session")));
    }
    {
        Start start(&keychain, removals, absent, &random, &clock);
        QVERIFY(start.restored());
        QVERIFY(start.signedIn());
    }
    // A first start with an empty keychain asks it once; the next starts do not.
    keychain.entries.clear();
    // Without this file the store knows nothing about the key, as on a first start. The entries
    // were cleared directly, so no store has learned of that either.
    QFile::remove(absent);
    for (int i = 0; i < 2; ++i) {
        const int reads = keychain.reads;
        Start start(&keychain, removals, absent, &random, &clock);
        QVERIFY(start.restored());
        QVERIFY(!start.signedIn());
        // The first start adds one read, finds nothing and remembers it; the second adds none.
        QCOMPARE(keychain.reads, reads + (i == 0 ? 1 : 0));
    }
    // A failed read teaches nothing: the next start asks again.
    QFile::remove(absent);
    // The failure is used up by the first start, and the second reads normally, so both add one
    // read. If the failure had been remembered as an absent entry, the second would add none.
    keychain.failNext.insert("read");
    for (int i = 0; i < 2; ++i) {
        const int reads = keychain.reads;
        if (i == 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Keychain unavailable")));
        Start start(&keychain, removals, absent, &random, &clock);
        QVERIFY(start.restored());
        QCOMPARE(keychain.reads, reads + 1);
    }
}

QTEST_GUILESS_MAIN(TestEmbeddedHostedAuth)
#include "tst_embeddedhostedauth.moc"
