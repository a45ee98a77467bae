/*
 * Checks MarkupParser against written-out expectations and against slow models of its own rules.
 * Expected results are strings: dump turns blocks and inlines into a compact notation, and ph
 * builds the placeholders that stand for addresses, mentions and code while a text is parsed. The
 * reference functions apply the rules with plain regular expressions and recursion, and two tests
 * feed them and the parser the same random texts. Both random tests have fixed seeds, so a failure
 * comes back on the next run. The remaining tests cover the length limit, placeholder numbers, and
 * the colour and size tables.
 */
#include "MarkupParser.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Both ends of a placeholder are marked with U+0000, so the tests use this to forge complete and
// broken ones by hand.
const QChar nul(0);
const QChar replacement(0xFFFD);

// The colours the tags name, written out so that a wrong entry of the parser's palette shows.
const QList<std::pair<QString, QColor>> &namedColors()
{
    // QColor compares exactly, so the parser's components must be equal to these after conversion,
    // not merely close.
    static const QList<std::pair<QString, QColor>> colors{
        {QStringLiteral("red"), QColor::fromRgbF(0.91f, 0.30f, 0.24f)},
        {QStringLiteral("green"), QColor::fromRgbF(0.18f, 0.80f, 0.44f)},
        {QStringLiteral("blue"), QColor::fromRgbF(0.20f, 0.60f, 0.86f)},
        {QStringLiteral("gold"), QColor::fromRgbF(0.96f, 0.77f, 0.09f)},
        {QStringLiteral("orange"), QColor::fromRgbF(0.90f, 0.49f, 0.13f)},
        {QStringLiteral("purple"), QColor::fromRgbF(0.61f, 0.35f, 0.71f)},
        {QStringLiteral("cyan"), QColor::fromRgbF(0.10f, 0.74f, 0.61f)},
        {QStringLiteral("pink"), QColor::fromRgbF(0.91f, 0.12f, 0.39f)},
    };
    return colors;
}

// An unknown name gives an invalid QColor. The comparison minds case, so callers pass lower case.
QColor namedColor(const QString &name)
{
    for (const auto &[n, color] : namedColors()) {
        if (n == name)
            return color;
    }
    return {};
}

// A colour missing from the list comes out in its #rrggbb form, so a wrong colour still shows in a
// failed comparison.
QString colorName(const QColor &color)
{
    for (const auto &[name, c] : namedColors()) {
        if (c == color)
            return name;
    }
    return color.name();
}

// Uses the parser's own function, so these expectations follow if the form of a placeholder
// changes. The forged ones spelled with nul and the pattern in referenceResolve would have to be
// changed by hand.
QString ph(const char *kind, int n)
{
    return MarkupParser::placeholder(QString::fromLatin1(kind), n);
}

// Line breaks and U+0000 become visible two-character sequences, which keeps an expected block on
// one line. That is why the expected strings below have a doubled backslash before n or 0.
QString shown(QString s)
{
    s.replace(u'\n', QStringLiteral("\\n"));
    s.replace(nul, QStringLiteral("\\0"));
    return s;
}

// The order of the parts is fixed, whatever the nesting of the tags: gold around bold around
// underline around strikethrough reads {b u s gold}. A plain style adds nothing, so unstyled text
// is just its quotes.
QString dumpStyle(const MarkupStyle &s)
{
    QStringList parts;
    if (s.bold)
        parts << QStringLiteral("b");
    if (s.italic)
        parts << QStringLiteral("i");
    if (s.underline)
        parts << QStringLiteral("u");
    if (s.strikethrough)
        parts << QStringLiteral("s");
    if (s.color)
        parts << colorName(*s.color);
    if (s.sizeFactor)
        parts << QString::number(*s.sizeFactor);
    return parts.isEmpty() ? QString() : QLatin1Char('{') + parts.join(u' ') + QLatin1Char('}');
}

// A compact picture of inlines, so that expected results read like the markup they come from.
QString dump(const QList<MarkupInline> &inlines)
{
    QStringList out;
    for (const MarkupInline &i : inlines) {
        // The switch has no default, so a new kind needs its own case here to appear in the
        // result.
        switch (i.kind) {
        case MarkupInline::Kind::Text:
            out << QLatin1Char('\'') + shown(i.text) + QLatin1Char('\'') + dumpStyle(i.style);
            break;
        case MarkupInline::Kind::Link:
            // A link shown under its own address is written once; a different display text would
            // follow after a bar.
            out << QLatin1Char('<') + i.url + (i.display == i.url ? QString() : u'|' + i.display) + u'>';
            break;
        case MarkupInline::Kind::Mention:
            out << u'@' + i.handle;
            break;
        case MarkupInline::Kind::InlineCode:
            out << u'`' + shown(i.text) + u'`';
            break;
        case MarkupInline::Kind::Spoiler:
            // Calls itself for the hidden part, so the nesting stays visible in the brackets.
            out << QStringLiteral("spoiler(") + dump(i.content) + u')';
            break;
        }
    }
    return out.join(u' ');
}

// Blocks get lines of their own, while the inlines within one are parted by spaces, so a missing
// or extra block shows as a missing or extra line.
QString dump(const QList<MarkupBlock> &blocks)
{
    QStringList out;
    for (const MarkupBlock &b : blocks) {
        switch (b.kind) {
        case MarkupBlock::Kind::Paragraph:
            out << QStringLiteral("p: ") + dump(b.inlines);
            break;
        case MarkupBlock::Kind::Heading:
            out << QStringLiteral("h%1: ").arg(b.level) + dump(b.inlines);
            break;
        case MarkupBlock::Kind::Bullet:
            out << QStringLiteral("li: ") + dump(b.inlines);
            break;
        case MarkupBlock::Kind::Blockquote:
            out << QStringLiteral("quote: ") + dump(b.inlines);
            break;
        case MarkupBlock::Kind::CodeBlock:
            out << QStringLiteral("code: '") + shown(b.code) + u'\'';
            break;
        case MarkupBlock::Kind::Table: {
            // The headers come first: A and B with one row of 1 and 2 give A|B / 1|2. Rows are
            // joined as they are, so one with fewer or more cells than the header can be seen.
            QStringList rows{b.headers.join(u'|')};
            for (const QStringList &row : b.rows)
                rows << row.join(u'|');
            out << QStringLiteral("table: ") + rows.join(QStringLiteral(" / "));
            break;
        }
        case MarkupBlock::Kind::Hr:
            out << QStringLiteral("hr");
            break;
        }
    }
    return out.join(u'\n');
}

// A placeholder pass read literally: every match of its pattern, handled from the last to the first.
QString referenceExtract(const QString &text, const QString &pattern, const char *kind, QStringList &list)
{
    const QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    // The last group is what goes into the list. The address pattern has no group, so 0 picks the
    // whole match; the other three have one, which leaves out the @ or the backticks.
    const int group = re.captureCount();
    QList<QRegularExpressionMatch> matches;
    for (auto it = re.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    QString out = text;
    // Replacing from the end keeps the positions of earlier matches valid, since they were
    // measured in the untouched text. It also fixes the numbering: the last match in the text gets
    // the lowest new number.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        // Handles are stored in lower case, other entries as they stand. The number is the entry's
        // index in the list, so entries from before the call count: with one there already, the
        // first new number is 1.
        list.append(qstrcmp(kind, "MENTION") == 0 ? m->captured(group).toLower() : m->captured(group));
        out.replace(m->capturedStart(0), m->capturedLength(0), ph(kind, int(list.size()) - 1));
    }
    return out;
}

// Turns text to which no rule applies any more into runs and links. No mentions or inline code are
// passed in, so their placeholders are dropped and merely split the text around them.
QList<MarkupInline> referenceResolve(const QString &text, const QStringList &urls, const MarkupStyle &style)
{
    // With Unicode properties on, \d also takes digits of other scripts, so a placeholder can
    // match here and still fail to convert to a number below.
    static const QRegularExpression re(QStringLiteral("\\x{0}(URL|MENTION|INLINECODE)_(\\d+)\\x{0}"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    QList<MarkupInline> out;
    // Empty runs are skipped, so two placeholders side by side leave no empty text between them.
    const auto addText = [&](const QString &run) {
        if (!run.isEmpty())
            out.append(MarkupInline::makeText(run, style));
    };
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        addText(text.mid(last, m.capturedStart(0) - last));
        last = m.capturedEnd(0);
        bool ok = false;
        const qsizetype n = m.captured(2).toLongLong(&ok);
        // A number within the list picks that address and one past the end adds nothing. One that
        // cannot be converted, such as 99999999999999999999, falls back to the first address if
        // there is one.
        if (m.captured(1) == u"URL" && ok && n < urls.size())
            out.append(MarkupInline::makeLink(urls[n], urls[n]));
        else if (m.captured(1) == u"URL" && !ok && !urls.isEmpty())
            out.append(MarkupInline::makeLink(urls[0], urls[0]));
    }
    addText(text.mid(last));
    return out;
}

// The inline rules read literally: each rule's pattern, tried in order, and recursion on the parts.
// The parser must give the same result without its cost.
QList<MarkupInline> referenceInline(const QString &text, const QStringList &urls, const MarkupStyle &style)
{
    // Listing the line ends keeps a style from running over them, U+2028 and U+0085 included.
    static const QString dot = QStringLiteral("[^\\n\\x{0B}\\x{0C}\\r\\x{85}\\x{2028}\\x{2029}]");
    static const auto opts =
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;
    // The position in this list is the rule's number r below: 0 spoiler, 1 colour, 2 size, 3 bold,
    // 4 underline, 5 strikethrough. The lazy +? needs one character and stops at the first closing
    // marker, so four stars stay text and five are one bold star. The back reference \1 makes the
    // closing name equal the opening one, with case ignored.
    static const QList<QRegularExpression> rules{
        QRegularExpression(QStringLiteral("\\{spoiler\\}(%1+?)\\{/spoiler\\}").arg(dot), opts),
        QRegularExpression(
            QStringLiteral("\\{(red|green|blue|gold|orange|purple|cyan|pink)\\}(%1+?)\\{/\\1\\}").arg(dot),
            opts),
        QRegularExpression(QStringLiteral("\\{(medium|large)\\}(%1+?)\\{/\\1\\}").arg(dot), opts),
        QRegularExpression(QStringLiteral("\\*\\*(%1+?)\\*\\*").arg(dot)),
        QRegularExpression(QStringLiteral("__(%1+?)__").arg(dot)),
        QRegularExpression(QStringLiteral("~~(%1+?)~~").arg(dot)),
    };
    if (text.isEmpty())
        return {};
    // A rule is tried on the whole text before the next one, so an earlier rule wins even where a
    // later one would match further left. In "**a {red}b** c{/red}" the colour takes "b** c", and
    // the bold markers end up in separate parts.
    for (int r = 0; r < rules.size(); ++r) {
        const auto m = rules[r].match(text);
        if (!m.hasMatch())
            continue;
        // Colour and size capture the tag name first, which moves the content to the second group.
        const int content = r == 1 || r == 2 ? 2 : 1;
        // Starts from the surrounding style, so bold, underline and strikethrough add up, while an
        // inner colour or size replaces the outer one.
        MarkupStyle inner = style;
        // The match ignores case but the lookup does not, hence toLower. It also turns a Kelvin
        // sign (U+212A) at the end of "pink" into a plain k.
        if (r == 1)
            inner.color = namedColor(m.captured(1).toLower());
        if (r == 2)
            inner.sizeFactor = m.captured(1).toLower() == u"medium" ? 1.1 : 1.3;
        inner.bold |= r == 3;
        inner.underline |= r == 4;
        inner.strikethrough |= r == 5;
        // Left part, content and right part are handled in that order, which keeps the result in
        // text order. The markers of the match are in none of the three, so the texts shrink with
        // each call and the recursion ends.
        QList<MarkupInline> out = referenceInline(text.left(m.capturedStart(0)), urls, style);
        const QList<MarkupInline> parsed = referenceInline(m.captured(content), urls, inner);
        // A spoiler keeps its content as a nested list. The other rules leave no element of their
        // own and just style the runs they add.
        if (r == 0) {
            MarkupInline spoiler = MarkupInline::makeSpoiler();
            spoiler.content = parsed;
            out.append(spoiler);
        } else {
            out.append(parsed);
        }
        out.append(referenceInline(text.mid(m.capturedEnd(0)), urls, style));
        return out;
    }
    // Placeholders are resolved last, once the text is split, so a link within bold text stays
    // unstyled while the runs beside it are bold.
    return referenceResolve(text, urls, style);
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner, and a slot without a partner once.
// blocks() goes through the whole parser, while inlines() and placeholderIndex() call one stage
// with placeholders made by hand.
class TestMarkupParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocks_data();
    void blocks();
    void inlines_data();
    void inlines();
    void inlinesMatchTheRulesReadLiterally();
    void placeholderPassesMatchThePatternsReadLiterally();
    void lengthCountsUserPerceivedCharacters_data();
    void lengthCountsUserPerceivedCharacters();
    void placeholdersNumberFromTheEnd();
    void placeholderIndex_data();
    void placeholderIndex();
    void spoilerKeepsTheGivenStyle();
    void manyMatchesInOneLine();
    void tablesHoldTheNamedValues();
};

void TestMarkupParser::blocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Some expected strings hold characters beyond ASCII, such as U+FFFD, so they are read as
    // UTF-8.
    const auto row = [](const char *name, const QString &text, const char *expected) {
        QTest::newRow(name) << text << QString::fromUtf8(expected);
    };
    row("empty", QString(), "");
    row("blank lines", QStringLiteral("  \n\t\n   \n"), "");
    // CR LF, a lone CR and a blank line in between give the same two paragraphs, since blank lines
    // make no block.
    row("crlf lines", QStringLiteral("one\r\ntwo"), "p: 'one'\np: 'two'");
    row("lone cr", QStringLiteral("one\rtwo"), "p: 'one'\np: 'two'");
    row("blank line between", QStringLiteral("one\n\ntwo"), "p: 'one'\np: 'two'");
    row("paragraph trimmed", QStringLiteral(" \t\u00a0word\u3000 "), "p: 'word'");
    row("hr", QStringLiteral("---"), "hr");
    // Three dashes are a rule only when they are the whole line. With a space on either side the
    // line is a paragraph, and the paragraph trims the space away.
    row("hr after space", QStringLiteral(" ---"), "p: '---'");
    row("hr before space", QStringLiteral("--- "), "p: '---'");
    row("h4", QStringLiteral("#### Title"), "h4: 'Title'");
    row("h3", QStringLiteral("### Title **b**"), "h3: 'Title ' 'b'{b}");
    // One space belongs to the marker and further ones are kept. A marker with no text after it is
    // no heading, so that line becomes a paragraph and loses its trailing space.
    row("h3 keeps leading spaces", QStringLiteral("###  Title"), "h3: ' Title'");
    row("h2 is text", QStringLiteral("## Title"), "p: '## Title'");
    row("h5 is text", QStringLiteral("##### Title"), "p: '##### Title'");
    row("h3 without text", QStringLiteral("### "), "p: '###'");
    row("h4 without text", QStringLiteral("#### "), "p: '####'");
    row("indented heading", QStringLiteral("  ### Title"), "p: '### Title'");
    row("quote", QStringLiteral("> word"), "quote: 'word'");
    // The space after the mark is optional and one is dropped, but something must remain: in "> "
    // the space itself becomes the content, and a lone mark is a paragraph.
    row("quote without space", QStringLiteral(">word"), "quote: 'word'");
    row("quote keeps second space", QStringLiteral(">  word"), "quote: ' word'");
    row("quote of a space", QStringLiteral("> "), "quote: ' '");
    row("lone quote mark", QStringLiteral(">"), "p: '>'");
    row("bullet", QStringLiteral("- item"), "li: 'item'");
    row("bullet without space", QStringLiteral("-item"), "p: '-item'");
    row("star bullet", QStringLiteral("* item"), "p: '* item'");
    row("numbered", QStringLiteral("1. item"), "p: '1. item'");
    row("indented bullet", QStringLiteral("  - item"), "p: '- item'");
    // The text of a bullet cannot run over U+2028, and that character does not split lines here
    // either, so the whole line is one paragraph.
    row("bullet line break", QStringLiteral("- a\u2028b"), "p: '- a\u2028b'");
    row("table", QStringLiteral("| A | B |\n|---|:-:|\n| 1 | 2 |"), "table: A|B / 1|2");
    row("table header only", QStringLiteral("| A | B |"), "table: A|B");
    row("table without spaces", QStringLiteral("|A|B|\n|1|2|"), "table: A|B / 1|2");
    // Separator lines are dropped, and a table with neither header nor rows makes no block.
    row("separator only", QStringLiteral("|---|---|"), "");
    row("lone bar", QStringLiteral("|"), "");
    row("bar and space", QStringLiteral("| "), "");
    // The first line of a table may lack its closing bar, but a later one without it ends the
    // table and begins another: in the row below, 1|2 becomes the header of a second table.
    row("first line open", QStringLiteral("| A | B\n| 1 | 2 |"), "table: A|B / 1|2");
    row("open line ends table", QStringLiteral("| A | B |\n| 1 | 2\n| 3 | 4 |\nafter"),
        "table: A|B\ntable: 1|2 / 3|4\np: 'after'");
    // Rows keep their own number of cells; they are neither filled up nor cut to fit the header.
    row("ragged rows", QStringLiteral("| A | B | C |\n| 1 |\n| 1 | 2 | 3 | 4 |"),
        "table: A|B|C / 1 / 1|2|3|4");
    row("cells are plain", QStringLiteral("| **b** | {red}r{/red} |"), "table: **b**|{red}r{/red}");
    row("fence", QStringLiteral("```\nlet x = 1\n```"), "code: 'let x = 1\\n'");
    // A line break is dropped only right after the opening backticks. With a word there, the word
    // and the break after it are both part of the code.
    row("fence language", QStringLiteral("```swift\nlet x\n```"), "code: 'swift\\nlet x\\n'");
    row("six backticks", QStringLiteral("``````"), "code: ''");
    row("fence keeps markup", QStringLiteral("```\n# **x** | y\n```"), "code: '# **x** | y\\n'");
    // A fence that begins a line takes the line for itself, so the text after it is not shown. A
    // fence with text before it stays literal, as rows further down show.
    row("fence drops rest of line", QStringLiteral("```a``` tail"), "code: 'a'");
    row("unclosed fence", QStringLiteral("```\nunclosed"), "p: '```'\np: 'unclosed'");
    row("lone backtick", QStringLiteral("a ` b"), "p: 'a ` b'");
    row("empty backticks", QStringLiteral("a `` b"), "p: 'a `` b'");
    row("two fences", QStringLiteral("```a```\n```b```"), "code: 'a'\ncode: 'b'");
    row("inline code", QStringLiteral("run `make **all**` now"), "p: 'run ' `make **all**` ' now'");
    // An address runs until white space or one of < > & " ' ) ], so a full stop at its end belongs
    // to it, while the "&b=2" two rows down does not.
    row("url full stop", QStringLiteral("see https://x.org/a."), "p: 'see ' <https://x.org/a.>");
    row("url in parentheses", QStringLiteral("(https://x.org/a)"), "p: '(' <https://x.org/a> ')'");
    row("url query", QStringLiteral("http://x.org/?a=1&b=2"), "p: <http://x.org/?a=1> '&b=2'");
    row("url in capitals", QStringLiteral("HTTP://x.org"), "p: 'HTTP://x.org'");
    row("mention", QStringLiteral("hi @JohnDoe!"), "p: 'hi ' @johndoe '!'");
    // A handle is a letter and 3 to 29 more letters, digits or underscores, so 4 to 30 characters,
    // and must end at a word boundary. With 31 there is no boundary after the 30th, and nothing
    // matches.
    row("mention too short", QStringLiteral("@abc"), "p: '@abc'");
    row("mention digit first", QStringLiteral("@1abcd"), "p: '@1abcd'");
    row("mention of 30", QStringLiteral("@") + QString(30, u'a'), "p: @aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    row("mention of 31", QStringLiteral("@") + QString(31, u'a'), "p: '@aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'");
    // Nothing is asked of the character before the @, so the domain of an e-mail address counts
    // when it is long enough: "Example" has 7 letters, "exa" has 3.
    row("mention in e-mail", QStringLiteral("me@Example.com"), "p: 'me' @example '.com'");
    row("e-mail short domain", QStringLiteral("me@exa.com"), "p: 'me@exa.com'");
    // The accented letter is a word character, so there is no boundary after "abcd", and giving
    // back a letter leaves too few. In the next row the underscore is part of the handle and has
    // the same letter behind it.
    row("mention before any letter", QStringLiteral("@abcdé"), "p: '@abcdé'");
    row("mention before punctuation", QStringLiteral("@abcd_é"), "p: '@abcd_é'");
    row("mention in bold", QStringLiteral("**@JohnDoe rocks**"), "p: @johndoe ' rocks'{b}");
    // Member text cannot make a placeholder of its own: U+0000 is shown as U+FFFD.
    row("forged code block", nul + QStringLiteral("CODEBLOCK_5") + nul, "p: '\uFFFDCODEBLOCK_5\uFFFD'");
    row("forged url", QStringLiteral("a") + nul + QStringLiteral("URL_3") + nul + QStringLiteral("b"),
        "p: 'a\uFFFDURL_3\uFFFDb'");
    // Typing the exact placeholder of an entry that exists does not repeat the entry; the typed
    // one stays text.
    row("forged copy of inline code", QStringLiteral("`c` ") + ph("INLINECODE", 0),
        "p: `c` ' \uFFFDINLINECODE_0\uFFFD'");
    row("forged copy of a fence", QStringLiteral("```c```\nx ") + ph("CODEBLOCK", 0),
        "code: 'c'\np: 'x \uFFFDCODEBLOCK_0\uFFFD'");
    // Qt's patterns refuse text with an unpaired surrogate; it is shown as U+FFFD instead.
    row("unpaired high surrogate", QChar(0xD800) + QStringLiteral(" https://x.org @JohnDoe `c`"),
        "p: '\uFFFD ' <https://x.org> ' ' @johndoe ' ' `c`");
    row("unpaired low surrogate", QStringLiteral("`c` ") + QChar(0xDC00) + QStringLiteral("\n```f```"),
        "p: `c` ' \uFFFD'\ncode: 'f'");
    // Code and cells are plain text: what the early passes took out is put back as written.
    row("fence shows address and mention", QStringLiteral("```\nsee https://x.org @JohnDoe\n```"),
        "code: 'see https://x.org @JohnDoe\\n'");
    // A mention is stored in lower case, so the capitals can come back only from the text as
    // written.
    row("inline code shows mention", QStringLiteral("`@JohnDoe`"), "p: `@JohnDoe`");
    row("cells show what was taken", QStringLiteral("| https://x.org | @JohnDoe | `c` | ```f``` |"),
        "table: https://x.org|@JohnDoe|`c`|```f```");
    row("fence inside a line", QStringLiteral("text ```code``` more"), "p: 'text ```code``` more'");
    // A fence inside a line stays literal: its markers pair with nothing outside it.
    row("fence inside a line keeps its markers", QStringLiteral("a ```**b**``` c"), "p: 'a ```**b**``` c'");
    // If the fence did not keep its tag to itself, the closing tag would pair with the opening one
    // outside and colour the text between them.
    row("tag closed inside a fence", QStringLiteral("{red}x ```{/red}``` y"), "p: '{red}x ```{/red}``` y'");
    row("fence inside a line between styles", QStringLiteral("**a** ```~~b~~``` __c__"),
        "p: 'a'{b} ' ```~~b~~``` ' 'c'{u}");
    row("fence across lines inside a line", QStringLiteral("a ```x\n**y**\n``` b"),
        "p: 'a ```x\\n**y**\\n``` b'");
    // A fence inside a backtick span is part of the span's code, wherever the span stands.
    row("fence in inline code", QStringLiteral("`a ```b``` c`"), "p: `a ```b``` c`");
    row("fence in inline code in a heading", QStringLiteral("### `a ```b``` c`"), "h3: `a ```b``` c`");
    row("fence in inline code in a quote", QStringLiteral("> `a ```b``` c`"), "quote: `a ```b``` c`");
    row("fence in inline code in a bullet", QStringLiteral("- `a ```b``` c`"), "li: `a ```b``` c`");
    // The mention lies in a fence within a code span within a cell, and must still come back with
    // its capitals.
    row("fence in inline code in a cell", QStringLiteral("| `a ```b @JohnDoe``` c` | d |"),
        "table: `a ```b @JohnDoe``` c`|d");
    row("address in a fence in inline code", QStringLiteral("`a ```https://x.org ``` c`"),
        "p: `a ```https://x.org ``` c`");
}

void TestMarkupParser::blocks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(dump(MarkupParser::parse(text)), expected);
}

// These texts are in the state in which parseInline receives them, with addresses, mentions and
// inline code already replaced by placeholders. inlines() passes one entry of each, so 0 is the
// valid index.
void TestMarkupParser::inlines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const QString &text, const char *expected) {
        QTest::newRow(name) << text << QString::fromUtf8(expected);
    };
    row("empty", QString(), "");
    row("plain", QStringLiteral("plain"), "'plain'");
    row("unclosed bold", QStringLiteral("**bold"), "'**bold'");
    row("two bolds", QStringLiteral("**a** and **b**"), "'a'{b} ' and ' 'b'{b}");
    row("empty bold", QStringLiteral("****"), "'****'");
    row("five stars", QStringLiteral("*****"), "'*'{b}");
    row("empty spoiler", QStringLiteral("{spoiler}{/spoiler}"), "'{spoiler}{/spoiler}'");
    row("bold in red", QStringLiteral("{red}**x**{/red}"), "'x'{b red}");
    // Colour comes before bold, so the text is split at the red tags and the two pairs of stars
    // land in separate parts, where neither finds its partner. The row above works because the
    // stars are inside the colour.
    row("red in bold", QStringLiteral("**{red}x{/red}**"), "'**' 'x'{red} '**'");
    row("earlier rule splits markers", QStringLiteral("**a {red}b** c{/red}"), "'**a ' 'b** c'{red}");
    row("blue in red", QStringLiteral("{red}{blue}x{/blue}{/red}"), "'x'{blue}");
    // The first closing tag ends the match, so the second opening tag is plain content and the
    // second closing tag is left over.
    row("red opened twice", QStringLiteral("{red}a{red}b{/red}c{/red}"), "'a{red}b'{red} 'c{/red}'");
    row("colour in capitals", QStringLiteral("{RED}x{/RED}"), "'x'{red}");
    row("closing name case", QStringLiteral("{Red}x{/rED}"), "'x'{red}");
    row("closed by another colour", QStringLiteral("{red}x{/blue}"), "'{red}x{/blue}'");
    row("medium", QStringLiteral("{medium}x{/medium}"), "'x'{1.1}");
    row("large", QStringLiteral("{large}x{/large}"), "'x'{1.3}");
    // The inner factor replaces the outer one: the result is 1.1, not 1.3 times 1.1.
    row("size in size", QStringLiteral("{large}{medium}x{/medium}{/large}"), "'x'{1.1}");
    row("unknown size", QStringLiteral("{small}x{/small}"), "'{small}x{/small}'");
    row("no italic", QStringLiteral("*a* _b_"), "'*a* _b_'");
    row("styles add up", QStringLiteral("{gold}**__~~x~~__**{/gold}"), "'x'{b u s gold}");
    row("underline and strike", QStringLiteral("__u__ ~~s~~"), "'u'{u} ' ' 's'{s}");
    // The spoiler rule goes first, so it splits colour tags around it.
    row("spoiler in red", QStringLiteral("{red}{spoiler}x{/spoiler}{/red}"), "'{red}' spoiler('x') '{/red}'");
    row("spoiler in spoiler", QStringLiteral("{spoiler}a{spoiler}b{/spoiler}c{/spoiler}"),
        "spoiler('a{spoiler}b') 'c{/spoiler}'");
    row("spoiler in capitals", QStringLiteral("a {SPOILER}x{/Spoiler} b"), "'a ' spoiler('x') ' b'");
    row("no style across a line break", QStringLiteral("**a\u2028b**"), "'**a\u2028b**'");
    // A link carries no style, so the bold shows on the two runs around it.
    row("link without style", QStringLiteral("**see ") + ph("URL", 0) + QStringLiteral(" now**"),
        "'see '{b} <https://x.org> ' now'{b}");
    row("mention in red", QStringLiteral("{red}hi ") + ph("MENTION", 0) + QStringLiteral("{/red}"),
        "'hi '{red} @john");
    row("inline code", QStringLiteral("a ") + ph("INLINECODE", 0), "'a ' `x = 1`");
    // An index past the end of the list adds nothing, but the text stays split in two.
    row("url out of range", QStringLiteral("a") + ph("URL", 5) + QStringLiteral("b"), "'a' 'b'");
    // parseInline is given no code blocks, so this placeholder is ordinary text to it, markers
    // included.
    row("code block placeholder stays", ph("CODEBLOCK", 0), "'\\0CODEBLOCK_0\\0'");
    // Digits that do not read as a number stand for the first entry.
    row("url digits of another script", QStringLiteral("a") + nul + QStringLiteral("URL_\u0661") + nul,
        "'a' <https://x.org>");
    // Twenty digits do not fit a 64-bit number, so this gives the first entry too, unlike the
    // index 5 above, which is readable and finds nothing.
    row("url number too large", nul + QStringLiteral("URL_99999999999999999999") + nul + QStringLiteral("b"),
        "<https://x.org> 'b'");
    // The first has no digits and the second has a letter after them, so neither has the form of a
    // placeholder.
    row("broken placeholder", nul + QStringLiteral("URL_") + nul + QStringLiteral("URL_1x") + nul,
        "'\\0URL_\\0URL_1x\\0'");
}

void TestMarkupParser::inlines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto result = MarkupParser::parseInline(text, {QStringLiteral("https://x.org")},
                                                  {QStringLiteral("john")}, {QStringLiteral("x = 1")});
    QCOMPARE(dump(result), expected);
}

// Strings pieces together at random, which gives nestings and broken tags that a written table
// would hardly cover. Results are compared as dumps, so a failure shows both in readable form.
void TestMarkupParser::inlinesMatchTheRulesReadLiterally()
{
    // The long s (U+017F) and the Kelvin sign (U+212A) fold to s and k when case is ignored, so
    // the spoiler and pink tags spelled with them are real tags to the reference and must be to
    // the parser.
    const QStringList pieces{
        QStringLiteral("{red}"),
        QStringLiteral("{/red}"),
        QStringLiteral("{RED}"),
        QStringLiteral("{/Red}"),
        QStringLiteral("{blue}"),
        QStringLiteral("{/blue}"),
        QStringLiteral("{spoiler}"),
        QStringLiteral("{/spoiler}"),
        QStringLiteral("{\u017fpoiler}"),
        QStringLiteral("{pin\u212a}"),
        QStringLiteral("{/pink}"),
        QStringLiteral("{medium}"),
        QStringLiteral("{/medium}"),
        QStringLiteral("{large}"),
        QStringLiteral("{/large}"),
        QStringLiteral("**"),
        QStringLiteral("*"),
        QStringLiteral("__"),
        QStringLiteral("_"),
        QStringLiteral("~~"),
        QStringLiteral("~"),
        QStringLiteral("a"),
        QStringLiteral("b"),
        QStringLiteral(" "),
        QStringLiteral("\u2028"),
        QStringLiteral("{"),
        QStringLiteral("}"),
        QStringLiteral("/"),
        ph("URL", 0),
        ph("URL", 1),
        // Forged and broken placeholders, digits of other scripts.
        QString(nul),
        QStringLiteral("URL_"),
        QStringLiteral("MENTION_0"),
        QStringLiteral("CODEBLOCK_0"),
        QStringLiteral("1"),
        QStringLiteral("\u0661"),
        QStringLiteral("\U0001D7CF"),
        QStringLiteral("99999999999999999999"),
    };
    // With one address, the placeholder numbered 1 is out of range and the one numbered 0 is not.
    const QStringList urls{QStringLiteral("https://x.org")};
    QRandomGenerator random(20261217);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int count = random.bounded(24);
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(pieces.size())];
        const QString expected = dump(referenceInline(text, urls, {}));
        const QString actual = dump(MarkupParser::parseInline(text, urls, {}, {}));
        if (actual != expected)
            QFAIL(qPrintable(
                QStringLiteral("%1\n   actual: %2\n expected: %3").arg(shown(text), actual, expected)));
    }
}

// Gives the same text to four passes separately, none seeing the output of another.
void TestMarkupParser::placeholderPassesMatchThePatternsReadLiterally()
{
    // Some pieces combine across their borders, such as "http", "s" and "://", or two backticks
    // and one. Others probe what counts as a space or a word character beyond ASCII, which decides
    // where an address or a handle ends.
    const QStringList pieces{
        QStringLiteral("http://"),
        QStringLiteral("https://"),
        QStringLiteral("http"),
        QStringLiteral("s"),
        QStringLiteral("://"),
        QStringLiteral("HTTP://"),
        QStringLiteral("x"),
        QStringLiteral("B"),
        QStringLiteral("z9"),
        QStringLiteral("abc"),
        QStringLiteral("abcdefghijklm"),
        QStringLiteral("_"),
        QStringLiteral("@"),
        QStringLiteral("@ab"),
        QStringLiteral(" "),
        QStringLiteral("\t"),
        QStringLiteral("\n"),
        QStringLiteral("\u00a0"),
        QStringLiteral("\u180e"),
        QStringLiteral("\u2028"),
        QStringLiteral("\u3000"),
        QStringLiteral("\u0085"),
        QStringLiteral("<"),
        QStringLiteral(">"),
        QStringLiteral("&"),
        QStringLiteral("\""),
        QStringLiteral("'"),
        QStringLiteral(")"),
        QStringLiteral("]"),
        QStringLiteral("-"),
        QStringLiteral("\u00e9"),
        QStringLiteral("\u0661"),
        QStringLiteral("\u00b2"),
        QStringLiteral("\u0301"),
        QStringLiteral("\u203f"),
        QStringLiteral("\U0001F600"),
        QStringLiteral("\U0001D7CF"),
        QStringLiteral("\U00010400"),
        QStringLiteral("`"),
        QStringLiteral("``"),
        QStringLiteral("```"),
    };
    using Pass = QString (*)(const QString &, QStringList &, QStringList *);
    // Pairs a pass with the pattern it has to obey, so a change to what counts as an address, a
    // handle or code must be made here as well as in the parser.
    const struct
    {
        const char *kind;
        QString pattern;
        Pass pass;
    } passes[]{
        {"URL", QStringLiteral("https?://[^\\s<>&\"')\\]]+"), &MarkupParser::extractURLs},
        {"MENTION", QStringLiteral("@([a-zA-Z][a-zA-Z0-9_]{3,29})\\b"), &MarkupParser::extractMentions},
        {"CODEBLOCK", QStringLiteral("```\\n?([\\s\\S]*?)```"), &MarkupParser::extractCodeBlocks},
        {"INLINECODE", QStringLiteral("`([^`\\n]+?)`"), &MarkupParser::extractInlineCode},
    };
    QRandomGenerator random(20260203);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int count = random.bounded(30);
        for (int i = 0; i < count; ++i)
            text += pieces[random.bounded(pieces.size())];
        for (const auto &pass : passes) {
            // Starting with an entry checks that a pass appends and counts on from the size of the
            // list: the first new match becomes number 1, not 0.
            QStringList expectedList{QStringLiteral("earlier")};
            QStringList actualList = expectedList;
            const QString expected = referenceExtract(text, pass.pattern, pass.kind, expectedList);
            // The third argument, which collects the matches as written, may be null.
            const QString actual = pass.pass(text, actualList, nullptr);
            // The lists are compared too, since the right placeholders could still stand for wrong
            // or swapped entries.
            if (actual != expected || actualList != expectedList)
                QFAIL(qPrintable(QStringLiteral("%1 in %2\n   actual: %3 %4\n expected: %5 %6")
                                     .arg(QLatin1String(pass.kind), shown(text), shown(actual),
                                          shown(actualList.join(u'|')), shown(expected),
                                          shown(expectedList.join(u'|')))));
        }
    }
}

// The limit is 10000 characters as a reader counts them, and what lies beyond is cut. The rows end
// close to that limit, and the second column is the text of the last paragraph left.
void TestMarkupParser::lengthCountsUserPerceivedCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lastParagraph");
    QTest::newRow("10001 letters") << QString(10000, u'a') + u'b' << QString(10000, u'a');
    QTest::newRow("10000 letters") << QString(9999, u'a') + u'b' << QString(9999, u'a') + u'b';
    // 9998 letters, the line end and b make 10000, so b survives; a line end counted as two would
    // lose it. In the next row the line end is the 10000th character and b goes.
    QTest::newRow("crlf counts once") << QString(9998, u'a') + QStringLiteral("\r\nb") << QStringLiteral("b");
    QTest::newRow("crlf at the cut") << QString(9999, u'a') + QStringLiteral("\r\nb") << QString(9999, u'a');
    // These are 10000 characters of two QChars each, so a limit counted in QChars would lose half
    // of them.
    QTest::newRow("combining marks") << QStringLiteral("e\u0301").repeated(10000) + u'b'
                                     << QStringLiteral("e\u0301").repeated(10000);
    // The last character kept is an e with 300 marks, 301 QChars long, and must not be cut inside.
    QTest::newRow("long cluster at the cut") << QString(9999, u'a') + u'e' + QString(300, QChar(0x301)) + u'b'
                                             << QString(9999, u'a') + u'e' + QString(300, QChar(0x301));
    const QString emoji = QStringLiteral("\U0001F600");
    // The 10000th character ends where its modifier, a pair of units, begins.
    QTest::newRow("modifier after the last character")
        << QStringLiteral("e\u0301").repeated(15) + QString(9984, u'a') + QStringLiteral("x\U0001F3FBb")
        << QStringLiteral("e\u0301").repeated(15) + QString(9984, u'a') + QStringLiteral("x\U0001F3FB");
    // Qt 6.4 splits flags that follow an emoji.
    const QString flagDE = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString flagFR = QStringLiteral("\U0001F1EB\U0001F1F7");
    // 9998 letters, the emoji and the first flag fill the limit, so the second flag goes.
    QTest::newRow("flag after an emoji at the cut")
        << QString(9998, u'a') + emoji + flagDE + flagFR << QString(9998, u'a') + emoji + flagDE;
    // 9996 letters, the emoji and three flags make 10000, so just the b is cut. Counting a flag as
    // two would cut sooner.
    QTest::newRow("flags after an emoji before the cut")
        << QString(9996, u'a') + emoji + flagDE + flagFR + flagDE + u'b'
        << QString(9996, u'a') + emoji + flagDE + flagFR + flagDE;
}

void TestMarkupParser::lengthCountsUserPerceivedCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, lastParagraph);
    const auto blocks = MarkupParser::parse(text);
    // last() needs a block to be there, and a failed check leaves the function before it is
    // called.
    QVERIFY(!blocks.isEmpty());
    QCOMPARE(blocks.last().inlines.first().text, lastParagraph);
}

void TestMarkupParser::placeholdersNumberFromTheEnd()
{
    QStringList urls, originals;
    const QString out =
        MarkupParser::extractURLs(QStringLiteral("a http://one b https://two"), urls, &originals);
    // The address further right is number 0, because the passes number from the end.
    QCOMPARE(out, QStringLiteral("a ") + ph("URL", 1) + QStringLiteral(" b ") + ph("URL", 0));
    QCOMPARE(urls, (QStringList{QStringLiteral("https://two"), QStringLiteral("http://one")}));
    // For addresses both lists agree. For mentions below they differ: the first has the handle in
    // lower case without the @, the second the text as typed.
    QCOMPARE(originals, urls);

    QStringList mentions, written;
    MarkupParser::extractMentions(QStringLiteral("@AliceX and @BobbyY"), mentions, &written);
    QCOMPARE(mentions, (QStringList{QStringLiteral("bobbyy"), QStringLiteral("alicex")}));
    QCOMPARE(written, (QStringList{QStringLiteral("@BobbyY"), QStringLiteral("@AliceX")}));

    // Two fences on consecutive lines come out in text order, whatever their numbers.
    QCOMPARE(dump(MarkupParser::parse(QStringLiteral("```\nfirst\n```\n```\nsecond\n```"))),
             QStringLiteral("code: 'first\\n'\ncode: 'second\\n'"));
}

void TestMarkupParser::placeholderIndex_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qsizetype>("expected"); // -1: none
    // With two placeholders in a line, the number of the first one counts, not the lower.
    QTest::newRow("first") << ph("CODEBLOCK", 12) + ph("CODEBLOCK", 3) << qsizetype(12);
    QTest::newRow("leading zeros") << nul + QStringLiteral("CODEBLOCK_007") + nul << qsizetype(7);
    QTest::newRow("no digits") << nul + QStringLiteral("CODEBLOCK_") + nul << qsizetype(-1);
    QTest::newRow("no end marker") << nul + QStringLiteral("CODEBLOCK_4") << qsizetype(-1);
    // A number that does not fit gives no index here, while an inline address placeholder falls
    // back to the first entry.
    QTest::newRow("too large") << nul + QStringLiteral("CODEBLOCK_99999999999999999999") + nul
                               << qsizetype(-1);
    QTest::newRow("other kind") << ph("URL", 1) << qsizetype(-1);
}

void TestMarkupParser::placeholderIndex()
{
    QFETCH(QString, line);
    QFETCH(qsizetype, expected);
    // An empty result is turned into -1, which no placeholder can give, since its digits have no
    // sign.
    QCOMPARE(MarkupParser::placeholderIndex(line, QStringLiteral("CODEBLOCK")).value_or(-1), expected);
}

// The last argument is the style that parsing starts from. It reaches the content of the spoiler,
// where bold is added to it.
void TestMarkupParser::spoilerKeepsTheGivenStyle()
{
    MarkupStyle red;
    red.color = namedColor(QStringLiteral("red"));
    const auto result =
        MarkupParser::parseInline(QStringLiteral("{spoiler}x **y**{/spoiler}"), {}, {}, {}, red);
    QCOMPARE(dump(result), QStringLiteral("spoiler('x '{red} 'y'{b red})"));
}

// The text has 12000 characters, above the limit of 10000: 1666 units of 6 make 9996, and 4
// characters of the next remain. A whole unit gives a bold run and a tilde, so 3332 inlines, and
// the unclosed rest joins the last tilde instead of adding one.
void TestMarkupParser::manyMatchesInOneLine()
{
    const auto blocks = MarkupParser::parse(QStringLiteral("**a**~").repeated(2000));
    QCOMPARE(blocks.size(), 1);
    const auto &inlines = blocks.first().inlines;
    QCOMPARE(inlines.size(), 3332); // the cut leaves 1666 whole units and "**a*"
    QCOMPARE(dump(inlines.mid(0, 2)), QStringLiteral("'a'{b} '~'"));
    QCOMPARE(dump(inlines.mid(3330)), QStringLiteral("'a'{b} '~**a*'"));
}

void TestMarkupParser::tablesHoldTheNamedValues()
{
    const auto &palette = MarkupParser::colorPalette();
    // With equal sizes, finding each name with its colour also proves that the palette has no
    // further entries.
    QCOMPARE(palette.size(), namedColors().size());
    for (const auto &[name, color] : namedColors())
        QCOMPARE(palette.value(name), color);
    // The whole map is compared, so an added or missing size fails as well as a wrong factor.
    QCOMPARE(MarkupParser::sizeFactors(),
             (QHash<QString, double>{{QStringLiteral("medium"), 1.1}, {QStringLiteral("large"), 1.3}}));
}

// QColor is a plain value that needs no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestMarkupParser)
#include "tst_markupparser.moc"
