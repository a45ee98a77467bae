/*
 * Pins down how an HTTP status becomes an optional error and how a Retry-After header becomes a
 * wait in seconds. Both functions take the current time as an argument, so dates can be tested
 * against a fixed clock. The parser's result ends up inside the error for status 429, which the
 * last test checks.
 */
#include "APIError.h"

#include <QtTest>

class TestAPIError : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void statusMapping_data();
    void statusMapping();
    void retryAfter_data();
    void retryAfter();
    void rateLimitedCarriesWait();
};

void TestAPIError::statusMapping_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text"); // empty: success
    QTest::newRow("200") << 200 << QString();
    QTest::newRow("204") << 204 << QString();
    // 199 and 299 stand at the edges: 200 to 299 gives no error, while one below already counts as
    // a server error.
    QTest::newRow("299") << 299 << QString();
    QTest::newRow("199") << 199 << "Server error (199)";
    QTest::newRow("304") << 304 << "Server error (304)";
    QTest::newRow("400") << 400 << "Server error (400)";
    QTest::newRow("401") << 401 << "Sign in required";
    QTest::newRow("403") << 403 << "Access denied";
    QTest::newRow("404") << 404 << "Server error (404)";
    QTest::newRow("429") << 429 << "Too many requests, slow down";
    QTest::newRow("500") << 500 << "Server error (500)";
    QTest::newRow("503") << 503 << "Server error (503)";
}

void TestAPIError::statusMapping()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    const auto error = APIError::forStatus(status, {}, QDateTime::currentDateTimeUtc());
    // A missing error is turned into an empty string, so one comparison covers both success and
    // failure rows.
    QCOMPARE(error ? error->description() : QString(), text);
    // The three statuses with a text of their own are left out; for the others, such as 404, the
    // error must still carry the number.
    if (error && status != 401 && status != 403 && status != 429)
        QCOMPARE(error->statusCode(), status);
}

void TestAPIError::retryAfter_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("seconds");
    // "now" in the test is Wed, 01 May 2024 12:00:00 GMT.
    QTest::newRow("integer") << QByteArray("5") << true << 5.0;
    QTest::newRow("fraction") << QByteArray("2.5") << true << 2.5;
    // A negative number comes through as it is, unlike a date in the past, so a caller must expect
    // waits below zero.
    QTest::newRow("negative") << QByteArray("-3") << true << -3.0;
    QTest::newRow("exponent") << QByteArray("1e2") << true << 100.0;
    QTest::newRow("plus sign") << QByteArray("+7") << true << 7.0;
    QTest::newRow("zero") << QByteArray("0") << true << 0.0;
    // The whole header must be a number: blanks are not trimmed, and a unit after the digits is
    // refused.
    QTest::newRow("space before") << QByteArray(" 5") << false << 0.0;
    QTest::newRow("space after") << QByteArray("5 ") << false << 0.0;
    QTest::newRow("unit") << QByteArray("5s") << false << 0.0;
    QTest::newRow("empty") << QByteArray("") << false << 0.0;
    QTest::newRow("http date ahead") << QByteArray("Wed, 01 May 2024 12:00:30 GMT") << true << 30.0;
    // One hour before "now" would be -3600 seconds; for dates the wait stops at 0.
    QTest::newRow("http date passed") << QByteArray("Wed, 01 May 2024 11:00:00 GMT") << true << 0.0;
    QTest::newRow("other date form") << QByteArray("2024-05-01T12:00:30Z") << false << 0.0;
    QTest::newRow("rfc850 date") << QByteArray("Wednesday, 01-May-24 12:00:30 GMT") << false << 0.0;
}

void TestAPIError::retryAfter()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, present);
    QFETCH(double, seconds);
    // With this fixed time, 12:00:30 minus 12:00:00 gives exactly 30.
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    const auto wait = APIError::parseRetryAfter(header, now);
    QCOMPARE(wait.has_value(), present);
    if (present)
        QCOMPARE(*wait, seconds);
}

void TestAPIError::rateLimitedCarriesWait()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto withWait = APIError::forStatus(429, "300", now);
    QVERIFY(withWait && withWait->retryAfter());
    QCOMPARE(*withWait->retryAfter(), 300.0); // as read, not cut
    // An empty header still gives the 429 error, only without a wait.
    auto without = APIError::forStatus(429, {}, now);
    QVERIFY(without && !without->retryAfter());
    // Not-a-number reads as a number (as strtod reads it).
    auto nan = APIError::parseRetryAfter("nan", now);
    // The optional holds a value here, so testing for presence does not rule this out, and ordered
    // comparisons with it are false.
    QVERIFY(nan && std::isnan(*nan));
}

QTEST_APPLESS_MAIN(TestAPIError)
#include "tst_apierror.moc"
