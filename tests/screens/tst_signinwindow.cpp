// The sign-in window end to end: the real web view, the fake providers and the site's
// callback pages, from the authorisation URL to a signed-in member.
#include "BrowserWebAuthSession.h"
#include "FakeSite.h"
#include "TaskOutcome.h"
#include "WebAuthSessionError.h"
#include "WebViewTests.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <qcorotask.h>

using SignIn = WebViewTests::BrowserSignIn;

// The navigation rules are tested on a session that is never started; the other tests open real
// windows on pages of the fake site.
class TestSignInWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigationRules_data();
    void navigationRules();
    void signsInThroughTheWindow_data();
    void signsInThroughTheWindow();
    void onlyAMainFrameNavigationFinishes();
    void closingTheWindowCancels();
    void newSignInReplacesTheOpenWindow();
};

void TestSignInWindow::navigationRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("allowed");
    // Set when the address is the callback and ends the session. Such a row is not allowed either,
    // since the window must not try to load it.
    QTest::addColumn<bool>("finishes");

    QTest::newRow("provider page") << "https://appleid.apple.com/auth/authorize?x=1" << true << true << false;
    // Plain http is let through, which the fake site on the local machine depends on.
    QTest::newRow("site page over http")
        << "http://127.0.0.1:8080/auth/facebook-callback.php" << true << true << false;
    QTest::newRow("callback") << "velmora-auth://callback?id_token=a&state=b" << true << false << true;
    // Schemes ignore case, and QUrl lower-cases them, so this counts as the callback.
    QTest::newRow("callback, other case") << "VELMORA-AUTH://callback?x" << true << false << true;
    // Only the scheme given to the session finishes it. Another custom scheme is blocked, and the
    // session stays open.
    QTest::newRow("another app's scheme") << "fb1234://authorize?access_token=a" << true << false << false;
    QTest::newRow("local file") << "file:///etc/passwd" << true << false << false;
    QTest::newRow("data page") << "data:text/html,<b>x</b>" << true << false << false;
    QTest::newRow("script") << "javascript:alert(1)" << true << false << false;
}

void TestSignInWindow::navigationRules()
{
    QFETCH(QString, url);
    QFETCH(bool, mainFrame);
    QFETCH(bool, allowed);
    QFETCH(bool, finishes);

    QUrl reached;
    bool done = false;
    auto *session = new BrowserWebAuthSession(
        QUrl(QStringLiteral("https://appleid.apple.com/auth/authorize")), QStringLiteral("velmora-auth"),
        [&](const QUrl &callback, std::exception_ptr) {
            reached = callback;
            done = true;
        });
    QCOMPARE(session->allowNavigation(QUrl(url), mainFrame), allowed);
    QCOMPARE(session->isFinished(), finishes);
    if (finishes) {
        QTRY_VERIFY(done);
        // The address is handed on whole, with its query, because that is where the sign-in result
        // is.
        QCOMPARE(reached, QUrl(url));
    } else {
        // The handler writes to local variables by reference, so an unfinished session is ended,
        // and its handler awaited, before they go out of scope.
        session->cancel();
        QTRY_VERIFY(done);
    }
}

void TestSignInWindow::signsInThroughTheWindow_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("email");
    QTest::newRow("Apple") << "apple"
                           << "sample.member@example.com";
    // The fake Facebook account has no address, and the sign-in has to succeed with an empty one.
    QTest::newRow("Facebook") << "facebook"
                              << "";
    QTest::newRow("Google") << "google"
                            << "sample.member@example.com";
}

void TestSignInWindow::signsInThroughTheWindow()
{
    QFETCH(QString, provider);
    QFETCH(QString, email);

    SignIn s;
    QVERIFY(s.started);
    AuthStore &store = s.store;
    QTRY_VERIFY(!store.isLoading());
    QVERIFY(!store.isSignedIn());

    // taskOutcome() turns the finished task into an error or null, so the three providers share
    // the checks below.
    const std::exception_ptr error = taskOutcome(provider == u"apple"      ? store.signInWithApple()
                                                 : provider == u"facebook" ? store.signInWithFacebook()
                                                                           : store.signInWithGoogle());
    QVERIFY2(!error, qPrintable(error ? errorDescription(error) : QString()));
    QTRY_VERIFY(store.isSignedIn());
    QCOMPARE(store.user()->email, email);
    // The token comes from a coroutine; waitFor() runs the event loop until it has finished.
    QVERIFY(!QCoro::waitFor(store.idToken()).isEmpty());
    // The session is also in the secret storage, not just in memory.
    QVERIFY(s.secrets.contains(QStringLiteral("session")));
    // The browser session may outlast the sign-in by a moment, hence the retry.
    QTRY_VERIFY(!store.authSession());
}

void TestSignInWindow::onlyAMainFrameNavigationFinishes()
{
    FakeSite site;
    QVERIFY(site.start());
    // A page in the window that points at the callback in every way a page can.
    const QByteArray page = "<!doctype html><html><body onload=\"document.title = 'loaded'\">"
                            "<img src=\"velmora-auth://callback?from=image\">"
                            "<iframe src=\"velmora-auth://callback?from=frame\"></iframe>"
                            "<a id=\"link\" href=\"velmora-auth://callback?from=link\">Continue</a>"
                            "</body></html>";
    site.setReply("GET", QStringLiteral("/page"),
                  FakeReply::json(page).withHeader("Content-Type", "text/html; charset=utf-8"));
    QUrl reached;
    bool done = false;
    auto *session = new BrowserWebAuthSession(site.baseUrl().resolved(QUrl(QStringLiteral("/page"))),
                                              QStringLiteral("velmora-auth"),
                                              [&](const QUrl &callback, std::exception_ptr) {
                                                  reached = callback;
                                                  done = true;
                                              });
    QVERIFY(session->start());
    // Found by its object name in the window's QML; the pointer turns null if the view is deleted.
    QPointer<QObject> view = session->window()->findChild<QObject *>(QStringLiteral("webAuthView"));
    QVERIFY(view);
    // The page's load event waits for its image and frame.
    QTRY_VERIFY(done || view->property("title").toString() == u"loaded");
    // Image and frame have both tried the callback by now, and neither may have ended the session.
    QVERIFY2(!done, qPrintable(reached.toString()));

    // The click moves the main frame, the one kind of navigation that may finish the session.
    QVERIFY(QMetaObject::invokeMethod(
        view, "runJavaScript", Q_ARG(QString, QStringLiteral("document.getElementById('link').click()"))));
    QTRY_VERIFY(done);
    // Also proves that the address came from the link and not from a late image or frame.
    QCOMPARE(reached, QUrl(QStringLiteral("velmora-auth://callback?from=link")));
}

void TestSignInWindow::closingTheWindowCancels()
{
    FakeSite site;
    QVERIFY(site.start());
    // A provider page that never answers keeps the window open.
    site.setReply("GET", QStringLiteral("/slow"), FakeReply::json("{}").held());
    bool done = false;
    std::exception_ptr error;
    auto *session =
        new BrowserWebAuthSession(site.baseUrl().resolved(QUrl(QStringLiteral("/slow"))),
                                  QStringLiteral("velmora-auth"), [&](const QUrl &, std::exception_ptr e) {
                                      error = e;
                                      done = true;
                                  });
    QVERIFY(session->start());
    QVERIFY(session->window()->isVisible());
    // Closes the window as the user would, without going through cancel().
    session->window()->close();
    QTRY_VERIFY(done);
    // The handler gets the session's own error type, which tells a closed window from a callback.
    QVERIFY_THROWS_EXCEPTION(WebAuthSessionError, std::rethrow_exception(error));
}

void TestSignInWindow::newSignInReplacesTheOpenWindow()
{
    SignIn s;
    QVERIFY(s.started);
    // Apple's page hangs, so its window stays open.
    s.site.queueReply("GET", QStringLiteral("/oauth/apple/auth/authorize"), FakeReply::json("{}").held());
    // The task is kept in a variable so that it stays unfinished while the second sign-in starts.
    auto first = s.store.signInWithApple();
    // One held reply means Apple's page has been asked for, so the window exists and is waiting.
    QTRY_COMPARE(s.site.heldCount(), 1);
    // Turns null when the window is deleted, which the end of the test uses to see it go.
    QPointer<QQuickWindow> firstWindow =
        static_cast<BrowserWebAuthSession *>(s.store.authSession())->window();
    QVERIFY(firstWindow && firstWindow->isVisible());

    // Started while the first is still open, so the store has to end that one itself.
    auto second = s.store.signInWithGoogle();
    const std::exception_ptr firstError = taskOutcome(std::move(first));
    // The replaced sign-in ends as cancelled, which signInErrorText() turns into no alert.
    QVERIFY_THROWS_EXCEPTION(CancelledError, std::rethrow_exception(firstError));
    QVERIFY(!taskOutcome(std::move(second)));
    QTRY_VERIFY(s.store.isSignedIn());
    QTRY_VERIFY(!firstWindow);
    QVERIFY(!s.store.authSession());
}

// Written out instead of QTEST_MAIN because prepare() has to run before the application object
// exists. The directory is declared first, so it is removed only after the test and the
// application are gone.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    WebViewTests::prepare(home);
    QGuiApplication app(argc, argv);
    TestSignInWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signinwindow.moc"
