#include "AuthStore.h"
#include "Clock.h"
#include "EmbeddedHostedAuth.h"
#include "FakeIdentityProviders.h"
#include "FixedSecureRandom.h"
#include "KeychainSecretStore.h"
#include "MemorySecretStore.h"
#include "TaskOutcome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QByteArray kStoredSession =
    R"({"uid":"abc123","idToken":"stored-token","displayName":"Rock Fan","email":"fan@example.com"})";

// A keychain that answers only when the test's clock says so.
class SlowSecretStore : public MemorySecretStore
{
public:
    explicit SlowSecretStore(Clock *clock) : m_clock(clock) {}
    QCoro::Task<std::optional<QByteArray>> read(QString key) override
    {
        co_await m_clock->sleep(std::chrono::milliseconds(100));
        co_return co_await MemorySecretStore::read(key);
    }

private:
    Clock *m_clock;
};

QString appleToken(const QString &rawNonce, qint64 exp = 4102444800,
                   const QString &sub = QStringLiteral("s-1"))
{
    return FakeIdentityProviders::makeToken({{QStringLiteral("sub"), sub},
                                             {QStringLiteral("nonce"), AuthStore::sha256Hex(rawNonce)},
                                             {QStringLiteral("email"), QStringLiteral("fan@example.com")},
                                             {QStringLiteral("name"), QStringLiteral("Rock Fan")},
                                             {QStringLiteral("exp"), exp}});
}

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
    MemorySecretStore secrets;
    FixedSecureRandom random;
    ManualClock clock; // 2026-01-01 12:00 UTC
    EmbeddedHostedAuth auth{&secrets, &random, &clock};
    Reports reports;
    HostedAuth::ListenerHandle handle = auth.addStateDidChangeListener(reports.listener());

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
    void keychainFallsBackToMemory();
};

void TestEmbeddedHostedAuth::restoresTheStoredSession()
{
    MemorySecretStore secrets;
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
    QCOMPARE(early.seen.size(), 1);
}

void TestEmbeddedHostedAuth::restoresOnlyWhenAskedWhenSoMade()
{
    MemorySecretStore secrets;
    QCoro::waitFor(secrets.write(QStringLiteral("session"), kStoredSession));
    FixedSecureRandom random;
    ManualClock clock;
    EmbeddedHostedAuth auth(&secrets, &random, &clock, nullptr, EmbeddedHostedAuth::Restore::onRequest);
    Reports reports;
    auth.addStateDidChangeListener(reports.listener());
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QVERIFY(reports.seen.isEmpty());
    QVERIFY(!auth.hasRestored());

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
    s.auth.removeStateDidChangeListener(s.handle);
    QCoro::waitFor(s.auth.signIn(AuthCredential::facebook(QStringLiteral("EAAB"))));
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
    QCOMPARE(user.uid.size(), 28);
    QVERIFY(!user.uid.contains(u'/'));
    QCOMPARE(s.reports.seen.size(), 2);
    QCOMPARE(*s.reports.seen.last(), user);

    // The site gets the service's own token, never the provider's.
    const QString token = QCoro::waitFor(s.auth.idToken(user, false));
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
    QCOMPARE(s.reports.seen.size(), 4);
    QVERIFY(!s.reports.seen.last());
    QTRY_VERIFY(!s.secrets.contains(QStringLiteral("session")));
    QVERIFY(taskOutcome(s.auth.idToken(user, false)));
}

void TestEmbeddedHostedAuth::rejectsBadCredentials_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("idToken");
    QTest::addColumn<QString>("accessToken");
    QTest::addColumn<QString>("rawNonce");

    QTest::newRow("Apple, nonce of another sign-in") << "apple.com" << appleToken(QStringLiteral("a")) << ""
                                                     << "b";
    QTest::newRow("Apple, no raw nonce") << "apple.com" << appleToken(QString()) << ""
                                         << "";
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

    QCoro::waitFor(auth.signIn(AuthCredential::facebook(QStringLiteral("EAAB"))));
    const QString signedIn = auth.currentUser()->uid;
    clock.advance(100);
    QVERIFY(auth.hasRestored());
    QCOMPARE(auth.currentUser()->uid, signedIn);
    QCOMPARE(reports.seen.size(), 1);
}

void TestEmbeddedHostedAuth::keychainFallsBackToMemory()
{
    // Without a session bus no keychain runs here; with one, the real keychain answers.
    KeychainSecretStore keychain(QStringLiteral("VelmoraTest"));
    QCoro::waitFor(keychain.write(QStringLiteral("probe"), "secret"));
    QCOMPARE(QCoro::waitFor(keychain.read(QStringLiteral("probe"))), std::optional<QByteArray>("secret"));
    QCoro::waitFor(keychain.remove(QStringLiteral("probe")));
    QCOMPARE(QCoro::waitFor(keychain.read(QStringLiteral("probe"))), std::optional<QByteArray>());
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QVERIFY(keychain.usesMemory());
}

QTEST_GUILESS_MAIN(TestEmbeddedHostedAuth)
#include "tst_embeddedhostedauth.moc"
