/*
 * Table tests for small functions that turn stored text and times into what a screen shows: image
 * addresses, ages and forum category names. The address functions return an optional URL, which
 * the tests compare as text, with an empty string for none. The time functions take "now" and a
 * locale as arguments, and the time zone is set once before the first test, so the results don't
 * depend on the machine.
 */
#include "ForumCategory.h"
#include "MediaURL.h"
#include "RelativeTime.h"

#include <QTest>

class TestAppHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mediaURL_data();
    void mediaURL();
    void bandImageURL_data();
    void bandImageURL();
    void guestAvatarURL_data();
    void guestAvatarURL();
    void relativeTime_data();
    void relativeTime();
    void relativeDate_data();
    void relativeDate();
    void forumCategory_data();
    void forumCategory();
};

void TestAppHelpers::initTestCase()
{
    // Dates from a week on are shown in the local time zone.
    qputenv("TZ", "UTC");
}

void TestAppHelpers::mediaURL_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: no URL
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("absolute https") << "https://cdn.example/a.jpg?s=1"
                                    << "https://cdn.example/a.jpg?s=1";
    QTest::newRow("absolute http") << "http://cdn.example/a.jpg"
                                   << "http://cdn.example/a.jpg";
    QTest::newRow("site path") << "/uploads/a.jpg"
                               << "https://velmora.example/uploads/a.jpg";
    QTest::newRow("path without slash") << "uploads/a.jpg"
                                        << "https://velmora.example/uploads/a.jpg";
    // The test for an absolute address is case-sensitive, so this text is joined to the base with
    // a slash like any other path.
    QTest::newRow("capital HTTP is a path") << "HTTPS://x/a.jpg"
                                            << "https://velmora.example/HTTPS://x/a.jpg";
    // It starts like an absolute address, but the open bracket makes the host invalid, and the
    // result is no URL rather than a path on the site.
    QTest::newRow("unparsable http") << "http://[bad"
                                     << "";
}

void TestAppHelpers::mediaURL()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The leading :: is needed, because inside this slot the plain name would find the slot itself
    // and not the function under test.
    const auto url = ::mediaURL(text, QUrl("https://velmora.example"));
    QCOMPARE(url ? url->toString() : QString(), expected);
}

void TestAppHelpers::bandImageURL_data()
{
    // The variant keeps apart three cases that a string column would blur: null for absent, "" for
    // present but empty, and a text.
    QTest::addColumn<QVariant>("heroImage"); // null: absent
    QTest::addColumn<QString>("expected");   // empty: no URL
    QTest::newRow("absent") << QVariant() << "";
    QTest::newRow("site path") << QVariant("/uploads/bands/a.jpg")
                               << "https://velmora.example/uploads/bands/a.jpg";
    // Base and text are simply put together, so an empty text leaves the base. The next rows show
    // the same rule with no slash added.
    QTest::newRow("empty: the base itself") << QVariant("") << "https://velmora.example";
    QTest::newRow("no slash: glued on")
        << QVariant("uploads/a.jpg") << "https://velmora.exampleuploads/a.jpg";
    // The glued text reads as a host "velmora.examplehttps" with an empty port.
    QTest::newRow("absolute address still glued on")
        << QVariant("https://cdn.example/a.jpg") << "https://velmora.examplehttps//cdn.example/a.jpg";
    QTest::newRow("does not parse") << QVariant("/a b[") << "";
}

void TestAppHelpers::bandImageURL()
{
    QFETCH(QVariant, heroImage);
    QFETCH(QString, expected);
    // Maps the null variant to an absent value; an empty string stays a present one.
    const auto url =
        ::bandImageURL(heroImage.isNull() ? std::nullopt : std::optional<QString>(heroImage.toString()),
                       QUrl("https://velmora.example"));
    QCOMPARE(url ? url->toString() : QString(), expected);
    // Another kind of base loads nothing.
    QVERIFY(!::bandImageURL(QString("/a.jpg"), QUrl("file:///tmp")));
}

void TestAppHelpers::guestAvatarURL_data()
{
    QTest::addColumn<QVariant>("avatarImage"); // null: absent
    QTest::addColumn<QVariant>("linkedPhotoUrl");
    QTest::addColumn<QString>("expected");
    QTest::newRow("avatar") << QVariant("/uploads/g.jpg") << QVariant("https://cdn.example/p.jpg")
                            << "https://velmora.example/uploads/g.jpg";
    // Presence decides and not content: an empty avatar is still chosen, gives no URL, and the
    // linked photo is not tried.
    QTest::newRow("empty avatar wins: none") << QVariant("") << QVariant("https://cdn.example/p.jpg") << "";
    QTest::newRow("no avatar: linked photo")
        << QVariant() << QVariant("https://cdn.example/p.jpg") << "https://cdn.example/p.jpg";
    QTest::newRow("neither") << QVariant() << QVariant() << "";
    // The text begins with the letters "http", but its scheme is neither http nor https, so it is
    // refused.
    QTest::newRow("another scheme") << QVariant("httpx://cdn.example/p.jpg") << QVariant() << "";
}

void TestAppHelpers::guestAvatarURL()
{
    QFETCH(QVariant, avatarImage);
    QFETCH(QVariant, linkedPhotoUrl);
    QFETCH(QString, expected);
    const auto text = [](const QVariant &v) {
        return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
    };
    const auto url =
        ::guestAvatarURL(text(avatarImage), text(linkedPhotoUrl), QUrl("https://velmora.example"));
    QCOMPARE(url ? url->toString() : QString(), expected);
}

void TestAppHelpers::relativeTime_data()
{
    QTest::addColumn<qint64>("msAgo");
    QTest::addColumn<QString>("expected");
    // A negative age puts the time five seconds after "now", as clocks that differ can do.
    QTest::newRow("future") << qint64(-5000) << "just now";
    QTest::newRow("59.9 s") << qint64(59'900) << "just now";
    QTest::newRow("60 s") << qint64(60'000) << "1m ago";
    // Units are cut and not rounded: 3599 / 60 is 59.98 and shows as 59.
    QTest::newRow("3599 s") << qint64(3'599'000) << "59m ago";
    QTest::newRow("3600 s") << qint64(3'600'000) << "1h ago";
    QTest::newRow("86399 s") << qint64(86'399'000) << "23h ago";
    QTest::newRow("86400 s") << qint64(86'400'000) << "1d ago";
    QTest::newRow("604799 s") << qint64(604'799'000) << "6d ago";
    // Seven days are 604,800 s. From there a date replaces the age: January 5, 2025 minus seven
    // days is December 29, 2024.
    QTest::newRow("604800 s") << qint64(604'800'000) << "Dec 29, 2024";
    // The factor is made 64-bit first, since 365 * 86,400,000 is about 31.5 billion and would
    // overflow an int.
    QTest::newRow("a year") << qint64(365) * 86'400'000 << "Jan 6, 2024"; // 2024 has 366 days
}

void TestAppHelpers::relativeTime()
{
    QFETCH(qint64, msAgo);
    QFETCH(QString, expected);
    // The fixed locale settles the month names and their order, whatever the machine is set to.
    const QDateTime now(QDate(2025, 1, 5), QTime(12, 0), Qt::UTC);
    QCOMPARE(relativeTimeText(now.addMSecs(-msAgo), now, QLocale(QLocale::English, QLocale::UnitedStates)),
             expected);
}

void TestAppHelpers::relativeDate_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("expected");
    // Being 64-bit, it keeps the products below from overflowing: 1500 * 365 * 86,400 is about 47
    // billion.
    const qint64 day = 86'400;
    QTest::newRow("future") << qint64(-300) << "now";
    QTest::newRow("59 s") << qint64(59) << "now";
    QTest::newRow("60 s") << qint64(60) << "1 minute ago";
    // 150 / 60 is 2.5 and is cut to 2. From two on, the word takes its plural.
    QTest::newRow("2 min") << qint64(150) << "2 minutes ago";
    QTest::newRow("59 min") << qint64(3599) << "59 minutes ago";
    QTest::newRow("1 h") << qint64(3600) << "1 hour ago";
    QTest::newRow("23 h") << day - 1 << "23 hours ago";
    // A count of one is worded as "yesterday" for days, and as "last" for weeks, months and years,
    // but stays a number for minutes and hours.
    QTest::newRow("1 day") << day << "yesterday";
    QTest::newRow("6 days") << 7 * day - 1 << "6 days ago";
    QTest::newRow("7 days") << 7 * day << "last week";
    // 29 / 7 is 4.14, so the text says 4 weeks; weeks last until day 30, where months take over.
    QTest::newRow("3 weeks") << 29 * day << "4 weeks ago";
    QTest::newRow("30 days") << 30 * day << "last month";
    // With months of 30 days, 364 / 30 is 12.1, so a count of 12 can appear just before the year
    // begins at day 365.
    QTest::newRow("11 months") << 364 * day << "12 months ago";
    QTest::newRow("365 days") << 365 * day << "last year";
    QTest::newRow("3 years") << 3 * 365 * day << "3 years ago";
    QTest::newRow("digit grouping") << 1500 * 365 * day << "1,500 years ago";
}

void TestAppHelpers::relativeDate()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, expected);
    const QDateTime now(QDate(2025, 1, 5), QTime(12, 0), Qt::UTC);
    QCOMPARE(
        relativeDateText(now.addSecs(-secondsAgo), now, QLocale(QLocale::English, QLocale::UnitedStates)),
        expected);
}

void TestAppHelpers::forumCategory_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    // The label can't be formed from the key by changing letters, so it needs a table entry.
    QTest::newRow("episodes") << "episodes"
                              << "Episode Discussion";
    QTest::newRow("updates") << "updates"
                             << "Site Updates";
    QTest::newRow("hot_take") << "hot_take"
                              << "Hot Take";
    // Without an entry, underscores become blanks and each word gets a capital first letter and
    // small letters after it.
    QTest::newRow("fallback") << "live_SHOWS"
                              << "Live Shows";
    QTest::newRow("case matters") << "General"
                                  << "General";
    // Differs in case from the key "hot_take"; the fallback rule alone leads to the same label.
    QTest::newRow("capitalised table key") << "HOT_TAKE"
                                           << "Hot Take";
    QTest::newRow("empty") << ""
                           << "";
    // The letter after the hyphen stays small because only the underscore starts a new word. The
    // second word shows that letters outside ASCII change case too.
    QTest::newRow("hyphen is not a break") << "post-rock_ÜBER"
                                           << "Post-rock Über";
    // The two underscores enclose an empty word, which is kept, so two blanks appear.
    QTest::newRow("blanks kept") << "a__b"
                                 << "A  B";
}

void TestAppHelpers::forumCategory()
{
    QFETCH(QString, key);
    QFETCH(QString, label);
    QCOMPARE(forumCategoryDisplayName(key), label);
}

QTEST_GUILESS_MAIN(TestAppHelpers)
#include "tst_apphelpers.moc"
