/*
 * Checks the sidebar's sections and tabs against literal lists, and the lookups from raw strings
 * back to enum values. QtTest calls rawValues once for each row of rawValues_data, and the other
 * slots stand alone. Adding, moving or renaming a tab needs a matching edit here.
 */
#include "SidebarTab.h"

#include <QSet>
#include <QtTest>

using namespace SidebarTab;

class TestSidebarTab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sectionsListEveryTabOnce();
    void rawValues_data();
    void rawValues();
    void titlesAndSymbols();
};

void TestSidebarTab::sectionsListEveryTabOnce()
{
    QCOMPARE(tabs(content), QList<Tab>({home, episodes, vazavar, photos}));
    QCOMPARE(tabs(browse), QList<Tab>({bands, guests, concerts, newReleases}));
    QCOMPARE(tabs(you), QList<Tab>({messages, notifications, search}));
    // The sections joined in this order must equal allCases(): 4 + 4 + 3 = 11 tabs. A tab in no
    // section, in two, or out of order breaks the match.
    QCOMPARE(tabs(content) + tabs(browse) + tabs(you), allCases());
    QCOMPARE(allCases().size(), 11);
    QCOMPARE(rawValue(browse), QStringLiteral("Browse"));
    QCOMPARE(sectionFromRawValue("You"), std::optional<Section>(you));
    QVERIFY(!sectionFromRawValue("you"));
}

void TestSidebarTab::rawValues_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("tab"); // -1: none
    QTest::newRow("Fan Photos") << "Fan Photos" << int(photos);
    QTest::newRow("Vaza Var") << "Vaza Var" << int(vazavar);
    // The raw value is "Fan Photos", so the shorter "Photos" must find nothing.
    QTest::newRow("menu title") << "Photos" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("other case") << "home" << -1;
}

void TestSidebarTab::rawValues()
{
    QFETCH(QString, title);
    QFETCH(int, tab);
    const auto found = fromRawValue(title);
    QCOMPARE(found ? int(*found) : -1, tab);
}

void TestSidebarTab::titlesAndSymbols()
{
    QCOMPARE(rawValue(photos), QStringLiteral("Fan Photos"));
    QCOMPARE(icon(newReleases), QStringLiteral("music.note.list"));
    QCOMPARE(icon(messages), QStringLiteral("bubble.left.and.bubble.right"));
    const QSet<Tab> set{messages, search};
    QVERIFY(set.contains(search));
    QVERIFY(!set.contains(notifications));
    for (Tab t : allCases())
        QCOMPARE(fromRawValue(rawValue(t)), std::optional<Tab>(t));
}

QTEST_APPLESS_MAIN(TestSidebarTab)
#include "tst_sidebartab.moc"
