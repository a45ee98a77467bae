#include "AppSettings.h"
#include "AuthError.h"
#include "AuthStore.h"
#include "DecodingError.h"
#include "FakeSite.h"
#include "FixedSecureRandom.h"
#include "Quiet.h"
#include "ScriptedHostedAuth.h"
#include "ScriptedWebAuthSessions.h"
#include "StreamingServer.h"
#include "TaskOutcome.h"
#include "TaskRunner.h"
#include "WebAuthSessionError.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <qcorotask.h>

namespace {

// With FixedSecureRandom from 0, the first 32 characters and the next 32.
const QString kFirst32 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUV");
// Together the two strings form the 64-character nonce alphabet: ten digits, 25 capitals, 26 small
// letters and three marks. "W" is missing, so byte 31 gives "V" and byte 32 gives "X".
const QString kNext32 = QStringLiteral("XYZabcdefghijklmnopqrstuvwxyz-._");

const HostedAuthUser kMember{QStringLiteral("uid-1"), QStringLiteral("Rock Fan"),
                             QStringLiteral("fan@example.com"),
                             QUrl(QStringLiteral("https://velmora.example/a.jpg"))};

// Owns everything one test needs. The store holds pointers to auth, network and random, so it is
// declared last: members are destroyed in reverse order, and the store has to go before the
// objects it points to.
struct Fixture
{
    FakeSite site;
    ScriptedHostedAuth auth;
    ScriptedWebAuthSessions sessions;
    FixedSecureRandom random;
    QNetworkAccessManager network;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<AuthStore> store;

    // Entries in overrides replace the defaults key by key, so a test can spoil one setting and
    // keep the others usable.
    explicit Fixture(const QVariantMap &overrides = {})
    {
        // Has to run before the settings are built, since the token URL below is taken from the
        // running site's base URL.
        site.start();
        QVariantMap values{
            {QStringLiteral("appleServicesID"), QStringLiteral("example.velmora.signin")},
            {QStringLiteral("facebookAppID"), QStringLiteral("1234567890")},
            {QStringLiteral("googleClientID"), QStringLiteral("1234-sample.apps.googleusercontent.com")},
            {QStringLiteral("googleTokenURL"), site.baseUrl().toString() + QStringLiteral("/token")}};
        values.insert(overrides);
        settings = std::make_unique<AppSettings>(values);
        // The default answer for Google's code exchange. The callbacks test expects exactly these
        // two token values in the credential.
        site.setReply(
            "POST", QStringLiteral("/token"),
            FakeReply::json(R"({"id_token":"google-id","access_token":"google-access","expires_in":3599})"));
        store = std::make_unique<AuthStore>(AuthStore::Dependencies{&auth, settings->signInSettings(),
                                                                    &network, &random, sessions.factory()});
    }

    // Picks the sign-in by the provider column of a data table. A name other than "apple" or
    // "facebook" starts Google, so a misspelt row would silently test Google.
    QCoro::Task<void> signIn(const QString &provider)
    {
        if (provider == u"apple")
            return store->signInWithApple();
        if (provider == u"facebook")
            return store->signInWithFacebook();
        return store->signInWithGoogle();
    }

    // Reads the state from the newest session's URL, so it works only once a sign-in has opened a
    // session, and it follows the latest one when two have been started.
    QString sentState() const
    {
        return QUrlQuery(sessions.last()->url()).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    }
};

// Turns an outcome into text for comparison. A null pointer, meaning the task succeeded, becomes
// an empty string, which is why an empty error column stands for success in the tables.
QString text(std::exception_ptr e)
{
    return e ? errorDescription(e) : QString();
}

// An exception_ptr can be inspected only by rethrowing it. Classes derived from E match too, since
// the catch is by reference to the base; success (null) and other types give false.
template <typename E> bool isA(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const E &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// Qt Test calls each private slot as a test, and a slot with the suffix _data fills the table for
// the test of the same name, which then runs once per row. The names of such a pair have to stay
// in step.
class TestAuthStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheServiceReports();
    void survivesAServiceThatRefusesTheAccessGroup();
    void releaseRemovesTheListener();
    void idToken();
    void signOutDropsFailures();

    void randomNonceString_data();
    void randomNonceString();
    void hashes();

    void callbackSchemes_data();
    void callbackSchemes();
    void authorizationURLs_data();
    void authorizationURLs();
    void unusableSettingsFailBeforeTheBrowser_data();
    void unusableSettingsFailBeforeTheBrowser();
    void callbacks_data();
    void callbacks();
    void sessionEndings_data();
    void sessionEndings();
    void newSignInCancelsTheRunningOne();
    void serviceErrorsPassOn();

    void googleExchange_data();
    void googleExchange();
    void googleExchangeBody_data();
    void googleExchangeBody();
    void googleTransportFailurePassesOn();
    void googleTokenReplyPastTheLimit_data();
    void googleTokenReplyPastTheLimit();
};

void TestAuthStore::followsTheServiceReports()
{
    // Building the store is enough to register its one listener and to ask once for an access
    // group, here with no value. Until the first report it counts as loading and signed out.
    Fixture f;
    AuthStore &store = *f.store;
    QVERIFY(store.isLoading());
    QVERIFY(!store.isSignedIn());
    QCOMPARE(f.auth.accessGroupRequests, (QList<std::optional<QString>>{std::nullopt}));
    QCOMPARE(f.auth.listeners.size(), size_t(1));

    // Records the order of two changes: by the time isLoadingChanged fires, the user must already
    // be in place. Otherwise a view reacting to the end of loading would briefly show a signed-out
    // state.
    bool userSetBeforeLoadingEnded = false;
    connect(&store, &AuthStore::isLoadingChanged, &store,
            [&] { userSetBeforeLoadingEnded = store.isSignedIn(); });
    QSignalSpy loadingSpy(&store, &AuthStore::isLoadingChanged);
    QSignalSpy userSpy(&store, &AuthStore::userChanged);

    f.auth.report(kMember);
    // Applied in a later turn of the event loop, not inside the service's callback.
    QVERIFY(store.isLoading());
    QVERIFY(!store.isSignedIn());
    QTRY_VERIFY(!store.isLoading());
    QVERIFY(userSetBeforeLoadingEnded);
    QCOMPARE(*store.user(), kMember);
    // The same user also has to be readable through the QVariant form, so the value type must
    // survive the round trip.
    QCOMPARE(store.userValue().value<HostedAuthUser>().email, kMember.email);

    // A report without a user signs out but does not bring loading back. Hence one loading change
    // against two user changes over the whole test: member set, member cleared.
    f.auth.report(std::nullopt);
    QTRY_VERIFY(!store.isSignedIn());
    QVERIFY(!store.isLoading());
    QCOMPARE(loadingSpy.count(), 1);
    QCOMPARE(userSpy.count(), 2);
    QVERIFY(store.signInError().isNull());
}

void TestAuthStore::survivesAServiceThatRefusesTheAccessGroup()
{
    ScriptedHostedAuth auth;
    auth.failAccessGroup = true;
    AppSettings settings;
    // Network, random source and session factory are left empty because this test only listens and
    // never starts a sign-in. The refused access group must not keep the listener from being
    // registered.
    AuthStore store({&auth, settings.signInSettings(), nullptr, nullptr, {}});
    QCOMPARE(auth.listeners.size(), size_t(1));
    auth.report(std::nullopt);
    QTRY_VERIFY(!store.isLoading());
}

void TestAuthStore::releaseRemovesTheListener()
{
    Fixture f;
    f.auth.report(kMember); // its task is pending when the store goes
    // Destroying the store has to remove its listener at once and leave the already queued report
    // without effect, since that report would otherwise act on a deleted object.
    f.store.reset();
    QVERIFY(f.auth.listeners.empty());
    Quiet::watch();
}

void TestAuthStore::idToken()
{
    Fixture f;
    // The service knows the member, but has not reported yet: the store does not wait.
    f.auth.user = kMember;
    // Only a user the store has been told about counts. The call fails by itself and never asks
    // the service, as the empty request list shows.
    QCOMPARE(text(taskOutcome(f.store->idToken())), QStringLiteral("Not signed in"));
    QVERIFY(f.auth.idTokenRequests.isEmpty());

    f.auth.report(kMember);
    QTRY_VERIFY(f.store->isSignedIn());
    // The provider is a callable that can be kept apart from the store. It is called once while
    // the store lives and once after it is gone.
    const TokenProvider provider = f.store->tokenProvider();
    QCOMPARE(QCoro::waitFor(provider()), QStringLiteral("id-token-of-uid-1"));
    QCOMPARE(QCoro::waitFor(f.store->idToken()), QStringLiteral("id-token-of-uid-1"));
    // Two calls, two requests: the store does not keep a token from the first call to answer the
    // second. Both carry the uid of the reported member.
    QCOMPARE(f.auth.idTokenRequests, (QList<std::pair<QString, bool>>{{QStringLiteral("uid-1"), false},
                                                                      {QStringLiteral("uid-1"), false}}));

    // A failed token request passes on the service's message but is no sign-out, so the member
    // stays.
    f.auth.idTokenError = QStringLiteral("Network error");
    QCOMPARE(text(taskOutcome(f.store->idToken())), QStringLiteral("Network error"));
    QVERIFY(f.store->isSignedIn());

    f.store.reset();
    // The provider outlives the store here and must notice that, answering as if nobody were
    // signed in instead of reaching into the destroyed object.
    QCOMPARE(text(taskOutcome(provider())), QStringLiteral("Not signed in"));
}

void TestAuthStore::signOutDropsFailures()
{
    Fixture f;
    f.auth.report(kMember);
    QTRY_VERIFY(f.store->isSignedIn());
    f.auth.failSignOut = true;
    // The service's refusal is swallowed: nothing is thrown to the caller, and the member stays
    // signed in because no report of a sign-out arrives.
    f.store->signOut();
    Quiet::watch();
    QVERIFY(f.store->isSignedIn());

    f.auth.failSignOut = false;
    f.store->signOut();
    QVERIFY(f.store->isSignedIn()); // the listener's report changes it, a moment later
    QTRY_VERIFY(!f.store->isSignedIn());
    // The failed attempt counts as well, so each call to signOut reached the service once.
    QCOMPARE(f.auth.signOutCalls, 2);
}

void TestAuthStore::randomNonceString_data()
{
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    // Each byte b selects character b mod 64. The source counts up from firstByte, so a row's
    // expected text can be read straight off the alphabet.
    QTest::newRow("empty") << 0 << 0 << QString();
    QTest::newRow("bytes 0-31") << 0 << 32 << kFirst32;
    QTest::newRow("bytes 32-63") << 32 << 32 << kNext32;
    // 250 mod 64 is 58, which is "x". Bytes 250 to 255 give "xyz-._", then the source wraps to 0
    // and the last four characters are "0123".
    QTest::newRow("b mod 64") << 250 << 10 << QStringLiteral("xyz-._0123");
    QTest::newRow("wraps after 255") << 254 << 4 << QStringLiteral("._01");
}

void TestAuthStore::randomNonceString()
{
    QFETCH(int, firstByte);
    QFETCH(int, length);
    QFETCH(QString, expected);

    Fixture f;
    FixedSecureRandom random(firstByte);
    // A second store with its own random source, so that the row's first byte applies instead of
    // the fixture's start at 0. The fixture supplies just the service and the settings.
    AuthStore store({&f.auth, f.settings->signInSettings(), nullptr, &random, {}});
    const QString out = store.randomNonceString(length);
    QCOMPARE(out, expected);
    // QCOMPARE treats a null and an empty string as equal, so nullness is checked apart: only a
    // length of zero may give a null string.
    QVERIFY(!out.isNull() || length == 0);

    // Every byte value: 64 characters, each four times, never "W".
    FixedSecureRandom all(0);
    // 256 bytes spread over 64 characters make exactly four of each, so no character is favoured.
    // An alphabet whose size does not divide 256 would break this evenness.
    AuthStore allStore({&f.auth, f.settings->signInSettings(), nullptr, &all, {}});
    const QString every = allStore.randomNonceString(256);
    QVERIFY(!every.contains(u'W'));
    QCOMPARE(every.count(u'_'), 4);
    // Percent-encoding leaves the text unchanged, so a nonce or state can be placed in a query as
    // it is. Tests that append a state to a callback URL rely on this.
    QCOMPARE(QUrl::toPercentEncoding(every), every.toLatin1());
}

void TestAuthStore::hashes()
{
    QCOMPARE(AuthStore::sha256Hex(QString()),
             QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    // The same digest appears as the nonce parameter in the Apple row of authorizationURLs: the
    // URL carries this hash while the store keeps kFirst32 itself.
    QCOMPARE(AuthStore::sha256Hex(kFirst32),
             QStringLiteral("41ba696bc2822924f7cba0ce211bfddfe653ceb3c981255a1775bebf110bf42d"));
    // RFC 7636, appendix B.
    QCOMPARE(AuthStore::pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
             QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

void TestAuthStore::callbackSchemes_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QStringList>("schemes");

    const QString apple = QStringLiteral("velmora-auth");
    // Apple's scheme is fixed and comes first even when nothing is configured. The other two are
    // added only if their identifiers give a valid scheme.
    QTest::newRow("nothing configured") << QVariantMap() << QStringList{apple};
    // Facebook's scheme is "fb" followed by the app id. Google's is the client id with its
    // dot-separated parts in reverse order, so "1234-sample.apps.googleusercontent.com" ends up
    // starting with "com".
    QTest::newRow("all three") << QVariantMap{{QStringLiteral("facebookAppID"), QStringLiteral("1234567890")},
                                              {QStringLiteral("googleClientID"),
                                               QStringLiteral("1234-sample.apps.googleusercontent.com")}}
                               << QStringList{apple, QStringLiteral("fb1234567890"),
                                              QStringLiteral("com.googleusercontent.apps.1234-sample")};
    // Reversing "a.b" would give "b.a". The configured value wins over the derived one.
    QTest::newRow("Google scheme configured")
        << QVariantMap{{QStringLiteral("googleClientID"), QStringLiteral("a.b")},
                       {QStringLiteral("googleReversedClientID"), QStringLiteral("com.example.signin")}}
        << QStringList{apple, QStringLiteral("com.example.signin")};
    // A URL scheme may not contain a slash, which rules out "fb12/3", and has to begin with a
    // letter, which rules out "1.x", the reverse of "x.1". Such entries are left out while the
    // rest of the list stays.
    QTest::newRow("unusable identifiers")
        << QVariantMap{{QStringLiteral("facebookAppID"), QStringLiteral("12/3")},
                       {QStringLiteral("googleClientID"), QStringLiteral("x.1")}}
        << QStringList{apple};
}

void TestAuthStore::callbackSchemes()
{
    QFETCH(QVariantMap, values);
    QFETCH(QStringList, schemes);
    QCOMPARE(AuthStore::callbackSchemes(AppSettings(values).signInSettings()), schemes);
}

void TestAuthStore::authorizationURLs_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("scheme");

    // The nonce is drawn before the state, so it takes bytes 0 to 31 and the state takes 32 to 63.
    // Swapping the two draws would change both values in this URL.
    QTest::newRow("Apple") << "apple"
                           << "https://appleid.apple.com/auth/authorize?client_id=example.velmora.signin"
                              "&redirect_uri=https%3A%2F%2Fvelmora.example%2Fauth%2Fapple-callback-mac.php"
                              "&response_type=code%20id_token&response_mode=form_post&scope=name%20email"
                              "&nonce=41ba696bc2822924f7cba0ce211bfddfe653ceb3c981255a1775bebf110bf42d"
                              "&state=XYZabcdefghijklmnopqrstuvwxyz-._"
                           << "velmora-auth";
    // Facebook gets no nonce, so the state is the first thing drawn and equals kFirst32.
    QTest::newRow("Facebook") << "facebook"
                              << "https://www.facebook.com/v18.0/dialog/oauth?client_id=1234567890"
                                 "&redirect_uri=https%3A%2F%2Fvelmora.example%2Fauth%2Ffacebook-callback.php"
                                 "&scope=email%2Cpublic_profile&response_type=token"
                                 "&state=0123456789ABCDEFGHIJKLMNOPQRSTUV&display=popup"
                              << "fb1234567890";
    // The state is drawn first here too. The verifier itself stays in the store, and the URL shows
    // only its S256 challenge.
    QTest::newRow("Google") << "google"
                            << "https://accounts.google.com/o/oauth2/v2/auth"
                               "?client_id=1234-sample.apps.googleusercontent.com"
                               "&redirect_uri=com.googleusercontent.apps.1234-sample%3A%2Foauth2callback"
                               "&response_type=code&scope=openid%20email%20profile"
                               "&state=0123456789ABCDEFGHIJKLMNOPQRSTUV"
                               "&code_challenge=kbeYofzddsNpfhx_JR77Mw4fwUq63rhd2L4WBCT0yRE"
                               "&code_challenge_method=S256"
                            << "com.googleusercontent.apps.1234-sample";
}

void TestAuthStore::authorizationURLs()
{
    QFETCH(QString, provider);
    QFETCH(QString, url);
    QFETCH(QString, scheme);

    Fixture f;
    // A QCoro task starts running at once and stops at its first real wait. The session therefore
    // exists as soon as this call returns, and the checks below need no event loop.
    auto task = f.signIn(provider);
    QVERIFY(f.sessions.last());
    QCOMPARE(f.sessions.last()->url().toString(QUrl::FullyEncoded), url);
    QCOMPARE(f.sessions.last()->callbackScheme(), scheme);
    QCOMPARE(f.store->authSession(), f.sessions.last());
    // The raw nonce and the PKCE verifier never appear in a URL.
    QVERIFY(!url.contains(kFirst32 + kNext32) && !url.contains(kNext32 + kFirst32));
    if (provider == u"apple")
        QCOMPARE(f.store->currentNonce(), kFirst32);
    else
        QVERIFY(!f.store->currentNonce());
    // Ends the sign-in so the coroutine finishes while the fixture still exists. The session
    // pointer is cleared a little later than the task ends, hence the retrying check.
    f.sessions.last()->cancel();
    QVERIFY(isA<CancelledError>(taskOutcome(std::move(task))));
    QTRY_VERIFY(!f.store->authSession());
}

void TestAuthStore::unusableSettingsFailBeforeTheBrowser_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Each row spoils one setting of an otherwise usable fixture: an empty id, an endpoint that is
    // not http or https, a site without a scheme, an id that cannot form a callback scheme.
    QTest::newRow("no Apple services id") << "apple"
                                          << "appleServicesID"
                                          << "";
    QTest::newRow("Apple endpoint not a web URL") << "apple"
                                                  << "appleAuthorizeURL"
                                                  << "file:///tmp/auth";
    QTest::newRow("no site") << "apple"
                             << "siteBaseURL"
                             << "velmora";
    QTest::newRow("Facebook id not a scheme") << "facebook"
                                              << "facebookAppID"
                                              << "12/34";
    QTest::newRow("no Google client id") << "google"
                                         << "googleClientID"
                                         << "";
}

void TestAuthStore::unusableSettingsFailBeforeTheBrowser()
{
    QFETCH(QString, provider);
    QFETCH(QString, key);
    QFETCH(QString, value);

    Fixture f({{key, value}});
    // All these cases share one error text, and the empty session list proves that the failure
    // comes before a sign-in window is created.
    QCOMPARE(text(taskOutcome(f.signIn(provider))), QStringLiteral("Invalid credential"));
    QVERIFY(f.sessions.sessions.isEmpty());
}

void TestAuthStore::callbacks_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("callback"); // "{state}" stands for the state this sign-in sent
    QTest::addColumn<QString>("error");    // empty: signed in

    const QString invalid = QStringLiteral("Invalid credential");
    // "%2B" has to arrive as a plus sign. Reading the item without decoding would pass
    // "apple.id%2Btoken" on to the service.
    QTest::newRow("Apple") << "apple"
                           << "velmora-auth://callback?id_token=apple.id%2Btoken&state={state}" << QString();
    QTest::newRow("Apple, state differs in one character")
        << "apple"
        << "velmora-auth://callback?id_token=t&state={state}X" << invalid;
    // Only the query is read, so a token and state behind "#" count as absent.
    QTest::newRow("Apple, items in the fragment")
        << "apple"
        << "velmora-auth://callback#id_token=t&state={state}" << invalid;
    QTest::newRow("Apple, no state") << "apple"
                                     << "velmora-auth://callback?id_token=t" << invalid;
    QTest::newRow("Apple, no token") << "apple"
                                     << "velmora-auth://callback?state={state}" << invalid;
    QTest::newRow("Apple, token without a value")
        << "apple"
        << "velmora-auth://callback?id_token&state={state}" << invalid;
    QTest::newRow("Apple, no query at all") << "apple"
                                            << "velmora-auth://callback" << invalid;
    // With a repeated item the first one decides. This row and the next hold the same two states
    // in opposite order, and only the one that starts with the right state succeeds.
    QTest::newRow("Apple, first state counts")
        << "apple"
        << "velmora-auth://callback?id_token=t&state={state}&state=other" << QString();
    QTest::newRow("Apple, first state is wrong")
        << "apple"
        << "velmora-auth://callback?id_token=t&state=other&state={state}" << invalid;
    QTest::newRow("Facebook") << "facebook"
                              << "fb1234567890://authorize?access_token=EAAB&state={state}" << QString();
    QTest::newRow("Facebook, token in the fragment")
        << "facebook"
        << "fb1234567890://authorize?state={state}#access_token=EAAB" << invalid;
    // This scheme is followed by a single slash and no host, unlike the "://" of the other two.
    // The callback has to be accepted in that form.
    QTest::newRow("Google")
        << "google"
        << "com.googleusercontent.apps.1234-sample:/oauth2callback?code=4%2F0Ab&state={state}" << QString();
    // The state is right but there is no code, so the refusal ends as an invalid credential and
    // not as a cancellation.
    QTest::newRow("Google, refused")
        << "google"
        << "com.googleusercontent.apps.1234-sample:/oauth2callback?error=access_denied&state={state}"
        << invalid;
    QTest::newRow("Google, other state")
        << "google"
        << "com.googleusercontent.apps.1234-sample:/oauth2callback?code=c&state=x{state}" << invalid;
}

void TestAuthStore::callbacks()
{
    QFETCH(QString, provider);
    QFETCH(QString, callback);
    QFETCH(QString, error);

    Fixture f;
    auto task = f.signIn(provider);
    // The state is known only after the sign-in has built its URL, so the placeholder is filled in
    // here and not in the table.
    f.sessions.last()->callBack(QUrl(callback.replace(QStringLiteral("{state}"), f.sentState())));
    QCOMPARE(text(taskOutcome(std::move(task))), error);

    if (!error.isEmpty()) {
        // A rejected callback must stop before anything leaves the store: no credential for the
        // service and, for Google, no code sent to the token endpoint.
        QVERIFY(f.auth.credentials.isEmpty());
        QCOMPARE(f.site.requestCount("POST", QStringLiteral("/token")), 0);
    } else {
        QCOMPARE(f.auth.credentials.size(), 1);
        const AuthCredential c = f.auth.credentials.first();
        if (provider == u"apple") {
            QCOMPARE(c.providerID, QStringLiteral("apple.com"));
            QCOMPARE(c.rawNonce, kFirst32);
            // Two tokens are allowed because the succeeding Apple rows use different ones.
            QVERIFY(c.idToken == u"apple.id+token" || c.idToken == u"t");
        } else if (provider == u"facebook") {
            QCOMPARE(c.providerID, QStringLiteral("facebook.com"));
            QCOMPARE(c.accessToken, QStringLiteral("EAAB"));
        } else {
            // Google's callback brings just a code. These tokens come from the fixture's reply to
            // the exchange, so the whole chain from callback to token request to credential has
            // run.
            QCOMPARE(c.providerID, QStringLiteral("google.com"));
            QCOMPARE(c.idToken, QStringLiteral("google-id"));
            QCOMPARE(c.accessToken, QStringLiteral("google-access"));
        }
        QTRY_VERIFY(f.store->isSignedIn());
    }
    // The nonce outlives its sign-in, failed or not; no failure touches the error text.
    if (provider == u"apple")
        QCOMPARE(f.store->currentNonce(), kFirst32);
    QVERIFY(f.store->signInError().isNull());
    QTRY_VERIFY(!f.store->authSession());
}

void TestAuthStore::sessionEndings_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("error");
    // The first column names what the test does to the session. The second is the error text the
    // caller gets, and only closing the window counts as a cancellation.
    QTest::newRow("window closed") << "cancel"
                                   << "cancelled";
    QTest::newRow("session error") << "error"
                                   << "Network unreachable";
    QTest::newRow("no callback URL") << "empty"
                                     << "Invalid credential";
    QTest::newRow("session cannot start") << "refuse"
                                          << "The sign-in window could not be opened.";
    QTest::newRow("no secure random bytes") << "random"
                                            << "Secure random bytes are unavailable";
}

void TestAuthStore::sessionEndings()
{
    QFETCH(QString, ending);
    QFETCH(QString, error);

    Fixture f;
    // Both switches have to be set before the sign-in starts, because it asks for random bytes and
    // opens its session within the call below.
    f.sessions.canStart = ending != u"refuse";
    f.random.failing = ending == u"random";
    auto task = f.store->signInWithApple();
    // "refuse" and "random" have no branch here: those sign-ins fail without a session to steer,
    // and in the "random" case sessions.last() would have nothing to return.
    if (ending == u"cancel")
        f.sessions.last()->cancel();
    else if (ending == u"error")
        f.sessions.last()->fail(
            TransportError(QNetworkReply::HostNotFoundError, QStringLiteral("Network unreachable")));
    else if (ending == u"empty")
        f.sessions.last()->callBack(QUrl());
    const std::exception_ptr e = taskOutcome(std::move(task));
    QCOMPARE(text(e), error);
    // The type matters as well as the text, since a caller tells a closed window from a real
    // failure by catching CancelledError.
    if (ending == u"cancel")
        QVERIFY(isA<CancelledError>(e));
    if (ending == u"error")
        QVERIFY(isA<TransportError>(e));
    if (ending == u"random") {
        // Without random bytes there can be no nonce or state, so no window opens and no nonce is
        // left behind.
        QVERIFY(f.sessions.sessions.isEmpty());
        QVERIFY(!f.store->currentNonce());
    }
    QVERIFY(f.auth.credentials.isEmpty());
    QTRY_VERIFY(!f.store->authSession());
}

void TestAuthStore::newSignInCancelsTheRunningOne()
{
    Fixture f;
    auto first = f.store->signInWithGoogle();
    // A QPointer turns null when its object is deleted, which lets the test see the replaced
    // session go. A plain pointer would be left dangling.
    QPointer<ScriptedWebAuthSession> firstSession = f.sessions.last();
    auto second = f.store->signInWithApple();
    ScriptedWebAuthSession *secondSession = f.sessions.last();
    QVERIFY(firstSession != secondSession);
    // The store has one session slot, and the newer sign-in takes it at once, before the first
    // task has reported its cancellation.
    QCOMPARE(f.store->authSession(), secondSession);

    QVERIFY(isA<CancelledError>(taskOutcome(std::move(first))));
    // The replaced session's ending leaves the newer one in place.
    QTRY_VERIFY(!firstSession);
    QCOMPARE(f.store->authSession(), secondSession);
    QVERIFY(!secondSession->isFinished());

    // Read from the second session directly, since its state differs from that of the Google
    // sign-in it replaced.
    const QString state =
        QUrlQuery(secondSession->url()).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    secondSession->callBack(QUrl(QStringLiteral("velmora-auth://callback?id_token=t&state=") + state));
    QCOMPARE(text(taskOutcome(std::move(second))), QString());
    QTRY_VERIFY(!f.store->authSession());
    // The cancelled Google sign-in got no code, so it must not have asked for tokens.
    QCOMPARE(f.site.requestCount("POST", QStringLiteral("/token")), 0);
}

void TestAuthStore::serviceErrorsPassOn()
{
    Fixture f;
    // The callback itself is in order here. The failure comes only when the service gets the
    // credential, and its message has to reach the caller unchanged.
    f.auth.signInError = QStringLiteral("The user account has been disabled.");
    auto task = f.store->signInWithFacebook();
    f.sessions.last()->callBack(
        QUrl(QStringLiteral("fb1234567890://authorize?access_token=EAAB&state=") + f.sentState()));
    QCOMPARE(text(taskOutcome(std::move(task))), QStringLiteral("The user account has been disabled."));
    Quiet::watch();
    QVERIFY(!f.store->isSignedIn());
}

void TestAuthStore::googleExchange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");

    // What decides is the body, not the status: both tokens must be there as text. A 201 with both
    // succeeds, and a 200 with one missing fails.
    QTest::newRow("both tokens") << 200 << QByteArray(R"({"id_token":"i","access_token":"a","scope":"x"})")
                                 << QString();
    QTest::newRow("both tokens, odd status")
        << 201 << QByteArray(R"({"access_token":"a","id_token":"i"})") << QString();
    QTest::newRow("no access token") << 200 << QByteArray(R"({"id_token":"i"})") << "Invalid credential";
    QTest::newRow("token not text") << 200 << QByteArray(R"({"id_token":"i","access_token":7})")
                                    << "Invalid credential";
    QTest::newRow("error reply") << 400 << QByteArray(R"({"error":"invalid_grant"})") << "Invalid credential";
    QTest::newRow("empty object") << 200 << QByteArray("{}") << "Invalid credential";
    // The tokens are present but inside an array, and only an object at the top level is accepted.
    QTest::newRow("a list") << 200 << QByteArray(R"([{"id_token":"i","access_token":"a"}])")
                            << "Invalid credential";
    // "json" is a marker and not an error text. It tells the test to check for a DecodingError,
    // because the body cannot be parsed at all.
    QTest::newRow("HTML page") << 400 << QByteArray("<html><body>Bad Request</body></html>") << "json";
}

void TestAuthStore::googleExchange()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);

    Fixture f;
    // Takes the place of the fixture's default reply. The content type says JSON in every row,
    // even for the HTML page, so the body has to fail by its content.
    f.site.setReply("POST", QStringLiteral("/token"),
                    FakeReply{status, body, {{"Content-Type", "application/json"}}});
    const QString redirectURI = QStringLiteral("com.googleusercontent.apps.1234-sample:/oauth2callback");
    const std::exception_ptr e = taskOutcome(
        f.store->exchangeGoogleCode(QStringLiteral("4/0Ab"), kNext32 + kFirst32,
                                    QStringLiteral("1234-sample.apps.googleusercontent.com"), redirectURI));
    if (error == u"json")
        QVERIFY(isA<DecodingError>(e)); // the parser's own error
    else
        QCOMPARE(text(e), error);

    const auto requests = f.site.requests("POST", QStringLiteral("/token"));
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &r = requests.first();
    // The whole body is compared, so the order of the fields is fixed too. Slashes and colons stay
    // as they are.
    QCOMPARE(r.body,
             "grant_type=authorization_code&code=4/0Ab&client_id=1234-sample.apps.googleusercontent.com"
             "&redirect_uri=com.googleusercontent.apps.1234-sample:/oauth2callback&code_verifier=" +
                 (kNext32 + kFirst32).toLatin1());
    QCOMPARE(r.header("Content-Type"), "application/x-www-form-urlencoded");
    // The form fields are all the exchange sends to identify itself. Neither of these headers may
    // go along to the token endpoint.
    QVERIFY(!r.hasHeader("Authorization") && !r.hasHeader("X-Api-Key"));
}

void TestAuthStore::googleExchangeBody_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("slash kept") << "4/0AbCd-x_y.z~" << QByteArray("4/0AbCd-x_y.z~");
    // The code comes from a callback URL and may hold any text. With "&" as %26 and "=" as %3D it
    // stays one value, where raw characters would add a second client_id to the form.
    QTest::newRow("cannot add fields") << "c&client_id=evil" << QByteArray("c%26client_id%3Devil");
    // A form decoder reads a bare "+" as a blank, so a real plus has to be sent as %2B. The blank
    // becomes %20.
    QTest::newRow("plus, blank and percent") << "a+b c%" << QByteArray("a%2Bb%20c%25");
}

void TestAuthStore::googleExchangeBody()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, encoded);
    const QByteArray body = AuthStore::googleExchangeBody(code, QStringLiteral("v"), QStringLiteral("id"),
                                                          QStringLiteral("com.x:/oauth2callback"));
    QCOMPARE(body, "grant_type=authorization_code&code=" + encoded +
                       "&client_id=id&redirect_uri=com.x:/oauth2callback&code_verifier=v");
}

void TestAuthStore::googleTransportFailurePassesOn()
{
    // A port that nothing listens on any more.
    auto gone = std::make_unique<FakeSite>();
    // Starting the site makes the system assign a port, and destroying it frees that port. The URL
    // is then well formed, but the connection fails.
    QVERIFY(gone->start());
    const QString url = gone->baseUrl().toString() + QStringLiteral("/token");
    gone.reset();
    Fixture f({{QStringLiteral("googleTokenURL"), url}});
    const std::exception_ptr e = taskOutcome(
        f.store->exchangeGoogleCode(QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("id"),
                                    QStringLiteral("com.x:/oauth2callback")));
    // The network error keeps its own type and is not turned into an invalid credential, so
    // callers can tell an unreachable site from a bad reply.
    QVERIFY(isA<TransportError>(e));
}

void TestAuthStore::googleTokenReplyPastTheLimit_data()
{
    QTest::addColumn<qint64>("bytes"); // the body's size; -1: it never ends
    QTest::addColumn<QString>("error");
    // The limit is inclusive: a reply of exactly this size is still read, and one more byte ends
    // it.
    const qint64 limit = AuthStore::kMaxTokenReplyBytes;
    QTest::newRow("at the limit") << limit << QString();
    QTest::newRow("one byte over") << limit + 1 << "Invalid credential";
    QTest::newRow("without end") << qint64(-1) << "Invalid credential";
}

void TestAuthStore::googleTokenReplyPastTheLimit()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, error);
    // Both tokens, padded with white space, which JSON allows inside an object.
    const QByteArray head = R"({"id_token":"i","access_token":"a")";
    // The filler makes up what head and the closing brace leave open. With a limit of 65536 and a
    // head of 34 bytes it is 65501, and 34 + 65501 + 1 gives 65536. A filler of -1 makes the reply
    // endless.
    StreamingServer google(
        {.head = head, .fillerBytes = bytes < 0 ? -1 : bytes - head.size() - 1, .tail = "}"});
    QVERIFY(google.start());
    Fixture f({{QStringLiteral("googleTokenURL"), google.baseUrl().toString() + QStringLiteral("/token")}});
    // Has to be announced before the exchange starts. It also works as a check, since Qt Test
    // fails the row if the announced warning does not appear.
    if (!error.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "Google's token reply went past 65536 bytes and was ended there");
    auto outcome =
        startTask(f.store->exchangeGoogleCode(QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("id"),
                                              QStringLiteral("com.x:/oauth2callback")));
    // The reply without an end is the reason to wait with a time limit: if the store kept reading,
    // this check would fail after a few seconds instead of blocking the run.
    QTRY_VERIFY(outcome->done);
    QCOMPARE(outcome->errorText(), error);
    if (error.isEmpty()) {
        // The value is there only after success, so it is read in this branch alone. The tokens
        // came through intact despite the padding.
        QCOMPARE(outcome->value->idToken, QStringLiteral("i"));
        QCOMPARE(outcome->value->accessToken, QStringLiteral("a"));
        return;
    }
    QVERIFY(outcome->failedWith<AuthError>());
    QTRY_VERIFY(!google.hasOpenConnection()); // the transfer was ended, not left to run
    // Going past the limit is final: the exchange is not tried a second time.
    QCOMPARE(google.requestCount(), 1);
}

// Runs the tests under a QCoreApplication, which supplies the event loop that timers, sockets and
// queued reports need, without requiring a display.
QTEST_GUILESS_MAIN(TestAuthStore)
#include "tst_authstore.moc"
