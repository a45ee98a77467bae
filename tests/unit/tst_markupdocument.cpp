/*
 * Checks how member text becomes what a view draws: labels for links, which addresses may be
 * opened, and the HTML and value maps built for blocks. The HTML cases go through htmlOf, which
 * runs one text through MarkupDocument::blocksFor and takes the html of the first block, while the
 * last case sets the text of a document object and reads its block list. A test with a _data
 * partner runs once per row that the partner adds.
 */
#include "LinkOpener.h"
#include "MarkupDocument.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const MarkupDocument::Colors colors{QColor(QStringLiteral("#f5c417")), QColor(QStringLiteral("#bfbfbf"))};

// A text without blocks yields an empty string, as does a first block without an html entry, so a
// check that something is absent needs one beside it that something is present.
QString htmlOf(const QString &text)
{
    const QVariantList blocks = MarkupDocument::blocksFor(text, colors);
    return blocks.isEmpty() ? QString() : blocks.first().toMap().value(QStringLiteral("html")).toString();
}

} // namespace

class TestMarkupDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkLabel_data();
    void linkLabel();
    void canOpen_data();
    void canOpen();
    void memberTextIsShownAsCharacters();
    void runsCarryTheirStyles();
    void blocksCarryWhatTheViewDraws();
};

void TestMarkupDocument::linkLabel_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("label");
    // The address has 20 characters and the letters add 30, so this is exactly the longest label
    // shown whole. With one more character, 47 are kept and three dots follow, which makes 50
    // again.
    const QString fifty = QStringLiteral("https://example.org/") + QString(30, u'a');
    QTest::newRow("50 whole") << fifty << fifty;
    QTest::newRow("51 cut") << fifty + u'b' << fifty.left(47) + QStringLiteral("...");
    // This is one character to the reader but two QChars, so counting QChars would cut the row of
    // 50.
    const QString accented = QStringLiteral("e\u0301");
    QTest::newRow("50 clusters whole") << accented.repeated(50) << accented.repeated(50);
    QTest::newRow("51 clusters cut") << accented.repeated(51)
                                     << accented.repeated(47) + QStringLiteral("...");
    // Qt 6.4 splits flags that follow an emoji; a flag is one character all the same.
    const QString emojiAndFlags = QString(45, u'a') + QStringLiteral("\U0001F600\U0001F1E9\U0001F1EA");
    // 45 letters, the emoji and the first flag make 47 characters. The second flag and three
    // letters bring the total to 51, so the cut falls between the flags.
    QTest::newRow("flag after an emoji at the cut")
        << emojiAndFlags + QStringLiteral("\U0001F1EB\U0001F1F7bcd") << emojiAndFlags + QStringLiteral("...");
    const QString fiftyWithFlags =
        QString(44, u'a') + QStringLiteral("\U0001F600") + QStringLiteral("\U0001F1E9\U0001F1EA").repeated(5);
    QTest::newRow("flags after an emoji whole") << fiftyWithFlags << fiftyWithFlags;
}

void TestMarkupDocument::linkLabel()
{
    QFETCH(QString, display);
    QFETCH(QString, label);
    QCOMPARE(MarkupDocument::linkLabel(display), label);
}

void TestMarkupDocument::canOpen_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << QStringLiteral("https://example.org/a?b=1") << true;
    QTest::newRow("http") << QStringLiteral("http://example.org") << true;
    QTest::newRow("capital scheme") << QStringLiteral("HTTPS://example.org") << true;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("mailto") << QStringLiteral("mailto:a@example.org") << false;
    QTest::newRow("no host") << QStringLiteral("http:///path") << false;
    QTest::newRow("relative") << QStringLiteral("/path") << false;
}

void TestMarkupDocument::canOpen()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    QCOMPARE(LinkOpener::canOpen(QUrl(url, QUrl::StrictMode)), opens);
    // Only the refused rows call open(), so the test asks for no valid address to be opened.
    if (!opens)
        QVERIFY(!LinkOpener().open(url));
}

void TestMarkupDocument::memberTextIsShownAsCharacters()
{
    const QString html =
        htmlOf(QStringLiteral("<img src=x> <a href=\"javascript:x\">y</a> **<b>&amp;</b>**"));
    QVERIFY(!html.contains(QStringLiteral("<img")));
    QVERIFY(!html.contains(QStringLiteral("javascript:x\"")));
    QVERIFY(html.contains(
        QStringLiteral("&lt;img src=x&gt; &lt;a href=&quot;javascript:x&quot;&gt;y&lt;/a&gt;")));
    // The ampersand of an entity the member typed is escaped as well, so the reader sees the
    // entity as typed and not the character it names.
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;&amp;amp;&lt;/b&gt;</span>")));

    // A mention, inline code and a link label are member text too.
    const QString code = htmlOf(QStringLiteral("`<i>` https://x.org/<b>"));
    QVERIFY(code.contains(QStringLiteral("&lt;i&gt;")));
    QVERIFY(!code.contains(QStringLiteral("<b>")));
}

void TestMarkupDocument::runsCarryTheirStyles()
{
    const QString html = htmlOf(QStringLiteral("{large}big{/large} @JohnDoe **`code`** https://x.org/a"));
    QVERIFY(html.contains(QStringLiteral("font-size: 17px; font-weight: normal; font-style: normal\">big")));
    QVERIFY(html.contains(QStringLiteral("color: #f5c417; font-weight: bold\">@johndoe</span>")));
    // The code stands between bold markers, yet its weight stays normal: it takes its own size and
    // the second colour instead of the style around it.
    QVERIFY(
        html.contains(QStringLiteral("font-size: 12px; font-weight: normal; color: #bfbfbf\">code</span>")));
    QVERIFY(html.contains(QStringLiteral(
        "<a href=\"https://x.org/a\" style=\"color: #f5c417; text-decoration: none\">https://x.org/a</a>")));
}

void TestMarkupDocument::blocksCarryWhatTheViewDraws()
{
    MarkupDocument document;
    QSignalSpy changed(&document, &MarkupDocument::blocksChanged);
    // Seven lines give four blocks of different kinds, and one assignment must report a single
    // change.
    document.setText(QStringLiteral("### Title\n```\ncode\n```\n| A | B |\n| 1 |\n---"));
    QCOMPARE(changed.count(), 1);
    const QVariantList blocks = document.blocks();
    // A failed comparison leaves the function, so the indexes below are reached only with four
    // blocks present.
    QCOMPARE(blocks.size(), 4);
    QCOMPARE(blocks[0].toMap().value(QStringLiteral("kind")), QStringLiteral("heading"));
    QCOMPARE(blocks[0].toMap().value(QStringLiteral("level")), 3);
    QCOMPARE(blocks[1].toMap().value(QStringLiteral("code")), QStringLiteral("code\n"));
    QCOMPARE(blocks[2].toMap().value(QStringLiteral("headers")).toStringList(),
             (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(blocks[2].toMap().value(QStringLiteral("rows")).toList().first().toStringList(),
             QStringList{QStringLiteral("1")});
    QCOMPARE(blocks[3].toMap().value(QStringLiteral("kind")), QStringLiteral("hr"));
    document.setText(QString());
    QVERIFY(document.blocks().isEmpty());
}

// The class is declared in this source file, so the moc output is included here, after it.
QTEST_MAIN(TestMarkupDocument)
#include "tst_markupdocument.moc"
