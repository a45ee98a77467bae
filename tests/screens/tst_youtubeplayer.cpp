// What the episode player loads and when: the id check, the embed page and the reload guard.
#include "YouTubePlayerCoordinator.h"

#include <QSignalSpy>
#include <QtTest>

// The first two tests feed tables to static functions. The third drives live coordinators and
// watches their loadRequested signal.
class TestYouTubePlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allowedIds_data();
    void allowedIds();
    void embedPage_data();
    void embedPage();
    void reloadGuard();
};

void TestYouTubePlayer::allowedIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("allowed");
    // Letters, numbers and marks of any script pass, as do dash and underscore. Quotes, angle
    // brackets and URL separators are refused, since the id is put into an address inside an HTML
    // attribute.
    QTest::newRow("ASCII") << "dQw4w9WgXcQ" << true;
    QTest::newRow("dash and underscore") << "a-b_C9" << true;
    // Takes two UTF-16 units, so the check has to go by code points: either half alone is a
    // surrogate and would be refused, as in the last row.
    QTest::newRow("astral letter") << QString::fromUcs4(U"\U0001D49Cbc") << true; // mathematical script A
    QTest::newRow("roman numeral twelve") << QStringLiteral("\u216B") << true;    // "Ⅻ", a letter number
    QTest::newRow("superscript two") << QStringLiteral("\u00B2") << true;         // "²", another number
    QTest::newRow("combining mark") << QStringLiteral("e\u0301") << true;
    QTest::newRow("Cyrillic") << QStringLiteral("\u0432\u0438\u0434\u0435\u043E") << true;
    // Allowed on purpose of the table: embedPage_data() has the matching page, with nothing
    // between "/embed/" and the "?".
    QTest::newRow("empty") << "" << true;
    QTest::newRow("less than") << "<script>" << false;
    QTest::newRow("double quote") << "a\"b" << false;
    QTest::newRow("single quote") << "a'b" << false;
    QTest::newRow("space") << "a b" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("question mark") << "a?b" << false;
    QTest::newRow("ampersand") << "a&b" << false;
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F3B8") << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
}

void TestYouTubePlayer::allowedIds()
{
    QFETCH(QString, id);
    QFETCH(bool, allowed);
    QCOMPARE(YouTubePlayerCoordinator::isAllowedVideoId(id), allowed);
}

void TestYouTubePlayer::embedPage_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("src");
    QTest::newRow("an id") << "abc_123"
                           << "https://video.example/embed/abc_123?autoplay=1&rel=0&modestbranding=1";
    QTest::newRow("the empty id") << ""
                                  << "https://video.example/embed/?autoplay=1&rel=0&modestbranding=1";
}

void TestYouTubePlayer::embedPage()
{
    QFETCH(QString, id);
    QFETCH(QString, src);
    const QString page = YouTubePlayerCoordinator::embedPage(QUrl("https://video.example"), id);
    QVERIFY(page.startsWith("<!DOCTYPE html>\n<html>"));
    // The whole tag is compared, so the order of its attributes and the unescaped "&" in the
    // address are fixed by this test too.
    const QString iframe =
        QStringLiteral("<iframe src=\"%1\" allow=\"autoplay; encrypted-media; picture-in-picture\" "
                       "allowfullscreen></iframe>")
            .arg(src);
    QVERIFY2(page.contains(iframe), qPrintable(page));
    QCOMPARE(page.count("<iframe"), 1);
    // In CSS a percentage for padding-bottom refers to the width, so 56.25% makes the box 9/16 as
    // high as it is wide: 360 for a width of 640. The absolutely placed frame then fills it.
    for (const char *rule :
         {"* { margin: 0; padding: 0; }", "html, body { background: #111; overflow: hidden; height: 100%; }",
          "position: relative; width: 100%; padding-bottom: 56.25%;",
          "position: absolute; top: 0; left: 0; width: 100%; height: 100%; border: none;"})
        QVERIFY2(page.contains(QLatin1String(rule)), rule);
    QVERIFY(page.contains("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
    QVERIFY(!page.contains("<script"));
}

void TestYouTubePlayer::reloadGuard()
{
    YouTubePlayerCoordinator coordinator;
    // Set by name through the property system. A misspelt name would only create a dynamic
    // property, and the coordinator would not see the value.
    coordinator.setProperty("embedBaseURL", QUrl("https://video.example"));
    coordinator.setProperty("siteBaseURL", QUrl("https://velmora.example"));
    QStringList loaded;
    connect(&coordinator, &YouTubePlayerCoordinator::loadRequested, this,
            [&](const QString &html, const QUrl &base) {
                // On a mismatch this returns from the lambda only, but the failure is recorded and
                // the id is not added to the list.
                QCOMPARE(base, QUrl("https://velmora.example"));
                // "/embed/" has 7 characters, so the id starts right after it and runs up to the
                // "?": "/embed/b?autoplay=1" gives "b".
                const qsizetype from = html.indexOf("/embed/") + 7;
                loaded << html.mid(from, html.indexOf('?', from) - from);
            });

    // Each update in turn, with the ids loaded after it.
    const QList<std::pair<QString, QStringList>> steps{
        {"a", {"a"}},
        {"a", {"a"}},           // a redraw never reloads
        {"b", {"a", "b"}},      // another id replaces the page
        {"a", {"a", "b", "a"}}, // back to the first: loaded again
        {"<x>", {"a", "b", "a"}},
        {"<x>", {"a", "b", "a"}}, // a refused id is remembered, not tried again
        {"b", {"a", "b", "a", "b"}},
    };
    // "expected" is the whole list so far, so a missing load and an extra one both show. The
    // comparison follows directly, which requires the signal to be emitted within update().
    for (const auto &[id, expected] : steps) {
        coordinator.update(id);
        // Holds for the refused "<x>" as well: its id is remembered although nothing was loaded,
        // and so the "b" after it counts as a change and loads again.
        QCOMPARE(coordinator.loadedVideoId(), std::optional<QString>(id));
        QCOMPARE(loaded, expected);
    }

    // A site base URL that does not parse: the page loads without a base URL.
    YouTubePlayerCoordinator unparsed;
    unparsed.setProperty("embedBaseURL", QUrl("https://video.example"));
    // Strict parsing rejects the space in the host and leaves an invalid URL.
    unparsed.setProperty("siteBaseURL", QUrl("http://exa mple", QUrl::StrictMode));
    // A spy records only what is emitted after its creation, so it has to exist before update().
    QSignalSpy unparsedLoads(&unparsed, &YouTubePlayerCoordinator::loadRequested);
    unparsed.update("a");
    QCOMPARE(unparsedLoads.size(), 1);
    QCOMPARE(unparsedLoads.first().at(1).toUrl(), QUrl());
}

QTEST_GUILESS_MAIN(TestYouTubePlayer)
#include "tst_youtubeplayer.moc"
