/*
 * Checks how a failed sign-in becomes the text of an alert, or none at all. The data rows pass
 * errors straight to signInErrorText(); the same test then presses the Google and Facebook
 * buttons, ends their fake browser sessions and reads the error that the store keeps.
 */
#include "AuthError.h"
#include "Quiet.h"
#include "SidebarFixture.h"
#include "WebAuthSessionError.h"

#include <QTemporaryDir>
#include <QTest>

// The footer's account buttons: the sign-ins store a failure's text for the alert.
class TestSignInModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void signInErrors_data();
    void signInErrors();

private:
    QTemporaryDir m_config;
};

void TestSignInModel::initTestCase()
{
    // QSettings reads XDG_CONFIG_HOME once, at first use.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestSignInModel::signInErrors_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text"); // null: no alert
    // A null string stands for "no text"; an empty one would still count as a text.
    QTest::newRow("cancelled") << std::make_exception_ptr(CancelledError()) << QString();
    QTest::newRow("own message") << std::make_exception_ptr(AuthError::invalidCredential())
                                 << AuthError::invalidCredential().description();
    // An int is not a std::exception, so there is no message to ask for and the fallback is used.
    QTest::newRow("unknown") << std::make_exception_ptr(42) << QStringLiteral("Unknown error");
    QTest::newRow("empty message") << std::make_exception_ptr(std::runtime_error(""))
                                   << QStringLiteral("Unknown error");
}

void TestSignInModel::signInErrors()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    QCOMPARE(SignInModel::signInErrorText(error).value_or(QString()), text);
    // Needed beside the line above: QCOMPARE treats null and empty strings as equal, so only this
    // check tells "no alert" from an empty alert.
    QCOMPARE(SignInModel::signInErrorText(error).has_value(), !text.isNull());

    // Through the buttons: a closed browser window opens no alert, a failure does.
    SidebarFixture f;
    QVERIFY(f.report(std::nullopt));
    f.signIn->signInWithGoogle();
    // The session is opened asynchronously, so it has to exist before it can be made to fail.
    QTRY_VERIFY(f.sessions.last());
    f.sessions.last()->fail(WebAuthSessionError(WebAuthSessionError::CanceledLogin));
    Quiet::watch();
    QVERIFY(f.store->signInError().isEmpty());
    f.signIn->signInWithFacebook();
    // Waiting for the second session makes sure last() is no longer the Google one, which has
    // already failed.
    QTRY_COMPARE(f.sessions.sessions.size(), 2);
    // The callback carries no token, so it is turned down as an invalid credential although the
    // browser part succeeded.
    f.sessions.last()->callBack(QUrl(QStringLiteral("fb1234567890://authorize")));
    QTRY_COMPARE(f.store->signInError(), AuthError::invalidCredential().description());
    f.signIn->dismissSignInError();
    // Dismissing brings the text back to null and not merely to empty.
    QVERIFY(f.store->signInError().isNull());
}

QTEST_MAIN(TestSignInModel)
#include "tst_signinmodel.moc"
