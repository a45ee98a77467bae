#include "MarkupParser.h"

#include "Graphemes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace MarkupParser {
namespace {

const QString urlKind = QStringLiteral("URL");
const QString mentionKind = QStringLiteral("MENTION");
const QString codeBlockKind = QStringLiteral("CODEBLOCK");
const QString inlineCodeKind = QStringLiteral("INLINECODE");

// What "." of the site's pattern dialect refuses to match.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmedBlanks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.sliced(from, to - from);
}

// What "(.+)$" captures of the rest of a line: one or more characters, none a line break, though a
// single line break may end the line.
std::optional<QString> restOfLine(QStringView rest)
{
    if (!rest.isEmpty() && isLineBreak(rest.back()))
        rest.chop(1);
    if (rest.isEmpty() || std::any_of(rest.begin(), rest.end(), isLineBreak))
        return std::nullopt;
    return rest.toString();
}

// Member text made safe to prepare: Qt's patterns refuse text with an unpaired surrogate, and
// U+0000 would let member text pass for a placeholder.
void replaceUnsafeCharacters(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = std::as_const(text)[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && std::as_const(text)[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.isNull())
            text[i] = QChar::ReplacementCharacter;
    }
}

// The number of a placeholder found by the patterns below: 0 when its digits do not form an integer.
qsizetype placeholderNumber(QStringView digits)
{
    // The parser's own numbers are short ASCII digits: read them without a conversion.
    if (digits.size() <= 18 &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        qsizetype n = 0;
        for (const QChar c : digits)
            n = n * 10 + (c.unicode() - u'0');
        return n;
    }
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? qsizetype(n) : 0;
}

char32_t codePointAt(QStringView text, qsizetype pos)
{
    if (text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[pos], text[pos + 1]);
    return text[pos].unicode();
}

qsizetype codePointLength(char32_t c)
{
    return QChar::requiresSurrogates(c) ? 2 : 1;
}

// A placeholder found in a text: U+0000, a kind word, "_", decimal digits (of any script) and U+0000.
struct PlaceholderAt
{
    QStringView kind;
    qsizetype number, end;
};

std::optional<PlaceholderAt> placeholderAt(QStringView text, qsizetype at, bool withCodeBlocks)
{
    if (at + 1 >= text.size())
        return std::nullopt;
    // The kinds differ in their first letter.
    const QString *kind = nullptr;
    switch (text[at + 1].unicode()) {
    case u'U':
        kind = &urlKind;
        break;
    case u'M':
        kind = &mentionKind;
        break;
    case u'I':
        kind = &inlineCodeKind;
        break;
    case u'C':
        kind = withCodeBlocks ? &codeBlockKind : nullptr;
        break;
    default:
        break;
    }
    if (!kind)
        return std::nullopt;
    const qsizetype digits = at + 1 + kind->size() + 1;
    if (digits >= text.size() || text[digits - 1] != u'_' || text.sliced(at + 1, kind->size()) != *kind)
        return std::nullopt;
    qsizetype end = digits;
    while (end < text.size()) {
        const QChar c = text[end];
        // ASCII digits, the parser's own, without a property lookup.
        if (c >= u'0' && c <= u'9') {
            ++end;
            continue;
        }
        const char32_t point = codePointAt(text, end);
        if (point < 0x80 || !QChar::isDigit(point))
            break;
        end += codePointLength(point);
    }
    if (end == digits || end == text.size() || text[end] != QChar(0))
        return std::nullopt;
    return PlaceholderAt{text.sliced(at + 1, kind->size()),
                         placeholderNumber(text.sliced(digits, end - digits)), end + 1};
}

void appendResolved(QStringView text, const QStringList &urls, const QStringList &mentions,
                    const QStringList &inlineCodes, const MarkupStyle &style, QList<MarkupInline> &out)
{
    // Each inline is made in its place in the list: a dense line makes thousands.
    const auto addText = [&](QStringView run) {
        if (run.isEmpty())
            return;
        MarkupInline &i = out.emplaceBack();
        i.text = run.toString();
        i.style = style;
    };
    qsizetype last = 0;
    for (qsizetype at = text.indexOf(QChar(0)); at >= 0; at = text.indexOf(QChar(0), at + 1)) {
        const auto found = placeholderAt(text, at, false);
        if (!found)
            continue;
        addText(text.sliced(last, at - last));
        last = found->end;
        at = found->end - 1;
        const qsizetype n = found->number;
        const QStringList &list = found->kind == urlKind       ? urls
                                  : found->kind == mentionKind ? mentions
                                                               : inlineCodes;
        if (n < 0 || n >= list.size())
            continue;
        MarkupInline &i = out.emplaceBack();
        if (found->kind == urlKind) {
            i.kind = MarkupInline::Kind::Link;
            i.url = list[n];
            i.display = list[n];
        } else if (found->kind == mentionKind) {
            i.kind = MarkupInline::Kind::Mention;
            i.handle = list[n];
        } else {
            i.kind = MarkupInline::Kind::InlineCode;
            i.text = list[n];
        }
    }
    addText(text.sliced(last));
}

// One match of a placeholder pass: the whole match and the piece of it that is stored.
struct Match
{
    qsizetype start, end, pieceStart, pieceEnd;
};

// The passes find what their patterns would, in one forward scan each and without a match object
// per piece: a comment dense with addresses or code must cost little more than prose.

// "https?://[^\s<>&\"')\]]+", where "\s" is Unicode white space.
std::optional<Match> nextURL(QStringView text, qsizetype from)
{
    const auto isURLCharacter = [](QChar c) {
        switch (c.unicode()) {
        case u'<':
        case u'>':
        case u'&':
        case u'"':
        case u'\'':
        case u')':
        case u']':
        case 0x180E: // white space to the pattern dialect, though no longer a Unicode separator
            return false;
        default:
            return !c.isSpace();
        }
    };
    for (qsizetype at = text.indexOf(u'h', from); at >= 0; at = text.indexOf(u'h', at + 1)) {
        if (!text.sliced(at).startsWith(u"http"))
            continue;
        qsizetype start = at + 4;
        if (start < text.size() && text[start] == u's')
            ++start;
        if (!text.sliced(start).startsWith(u"://"))
            continue;
        start += 3;
        qsizetype end = start;
        while (end < text.size() && isURLCharacter(text[end]))
            ++end;
        if (end > start)
            return Match{at, end, at, end};
    }
    return std::nullopt;
}

// "@([a-zA-Z][a-zA-Z0-9_]{3,29})\b", where a word character is a letter, number or "_" of any script.
std::optional<Match> nextMention(QStringView text, qsizetype from)
{
    const auto isASCIILetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto isASCIIWord = [&](QChar c) {
        return isASCIILetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
    };
    for (qsizetype at = text.indexOf(u'@', from); at >= 0; at = text.indexOf(u'@', at + 1)) {
        const qsizetype first = at + 1;
        if (first >= text.size() || !isASCIILetter(text[first]))
            continue;
        qsizetype end = first + 1;
        while (end < text.size() && isASCIIWord(text[end]))
            ++end;
        // A shorter handle would end before a word character, where there is no word boundary.
        if (end - first < 4 || end - first > 30)
            continue;
        if (end < text.size()) {
            const char32_t next = codePointAt(text, end);
            if (QChar::isLetterOrNumber(next) || next == u'_')
                continue;
        }
        return Match{at, end, first, end};
    }
    return std::nullopt;
}

// "```\n?([\s\S]*?)```"
std::optional<Match> nextCodeBlock(QStringView text, qsizetype from)
{
    const auto fence = [&](qsizetype searchFrom) {
        for (qsizetype at = text.indexOf(u'`', searchFrom); at >= 0; at = text.indexOf(u'`', at + 1)) {
            if (at + 2 < text.size() && text[at + 1] == u'`' && text[at + 2] == u'`')
                return at;
        }
        return qsizetype(-1);
    };
    const qsizetype at = fence(from);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + 3 < text.size() && text[at + 3] == u'\n' ? at + 4 : at + 3;
    // With no closing fence after this opening one, no later opening has one either.
    const qsizetype close = fence(start);
    if (close < 0)
        return std::nullopt;
    return Match{at, close + 3, start, close};
}

// "`([^`\n]+?)`"
std::optional<Match> nextInlineCode(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(u'`', from); at >= 0;) {
        qsizetype end = at + 1;
        while (end < text.size() && text[end] != u'`' && text[end] != u'\n')
            ++end;
        if (end == text.size())
            return std::nullopt;
        if (text[end] == u'`' && end > at + 1)
            return Match{at, end + 1, at + 1, end};
        at = text[end] == u'`' ? end : text.indexOf(u'`', end);
    }
    return std::nullopt;
}

void appendPlaceholder(QString &out, const QString &kind, qsizetype index)
{
    out += QChar(0);
    out += kind;
    out += u'_';
    char16_t digits[20];
    qsizetype count = 0;
    do {
        digits[count++] = char16_t(u'0' + index % 10);
        index /= 10;
    } while (index > 0);
    while (count > 0)
        out += QChar(digits[--count]);
    out += QChar(0);
}

// Takes every match of a pass out of `text`, from the last to the first.
template <typename Next>
QString extract(const QString &text, Next next, const QString &kind, QStringList &list,
                QStringList *originals)
{
    std::vector<Match> matches;
    for (auto m = next(text, 0); m; m = next(text, m->end))
        matches.push_back(*m);
    if (matches.empty())
        return text;
    // The match nearest the end takes the first number, as if the text were changed from its end.
    const qsizetype first = list.size();
    list.reserve(first + qsizetype(matches.size()));
    if (originals)
        originals->reserve(originals->size() + qsizetype(matches.size()));
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        QString piece = text.sliced(m->pieceStart, m->pieceEnd - m->pieceStart);
        // Handles, all ASCII, are kept in lower case; every other piece as written.
        if (kind == mentionKind) {
            for (QChar &c : piece) {
                if (c >= u'A' && c <= u'Z')
                    c = QChar(c.unicode() + (u'a' - u'A'));
            }
        }
        list.append(std::move(piece));
        if (originals)
            originals->append(text.sliced(m->start, m->end - m->start));
    }
    const qsizetype count = qsizetype(matches.size());
    QString out;
    out.reserve(text.size() + count * (kind.size() + 8));
    qsizetype last = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Match &m = matches[size_t(i)];
        out += QStringView(text).sliced(last, m.start - last);
        appendPlaceholder(out, kind, first + count - 1 - i);
        last = m.end;
    }
    out += QStringView(text).sliced(last);
    return out;
}

// The pieces one parse took out of its text, and the member's own text that each replaced.
struct Placeholders
{
    QStringList urls, mentions, codeBlocks, inlineCodes;
    // Mentions and fences as written, with any placeholder inside them already put back. An address
    // is its own text, and a backtick span its code between two backticks.
    QStringList mentionTexts, codeBlockTexts;

    // What placeholder `n` of a kind replaced, or nothing for a number out of range.
    std::optional<QString> textOf(QStringView kind, qsizetype n) const
    {
        const QStringList &list = kind == urlKind         ? urls
                                  : kind == mentionKind   ? mentionTexts
                                  : kind == codeBlockKind ? codeBlockTexts
                                                          : inlineCodes;
        if (n < 0 || n >= list.size())
            return std::nullopt;
        return kind == inlineCodeKind ? u'`' + list[n] + u'`' : list[n];
    }

    // Puts back what every placeholder in `text` replaced: code and table cells are plain text, and
    // a placeholder must never reach the screen as its marker. Each placeholder stands once in the
    // prepared text, so each is put back once.
    QString written(const QString &text) const
    {
        qsizetype at = text.indexOf(QChar(0));
        if (at < 0)
            return text;
        QString out;
        out.reserve(text.size());
        qsizetype last = 0;
        for (; at >= 0; at = text.indexOf(QChar(0), at + 1)) {
            const auto found = placeholderAt(text, at, true);
            if (!found)
                continue;
            out += QStringView(text).sliced(last, at - last);
            if (const auto piece = textOf(found->kind, found->number))
                out += *piece;
            last = found->end;
            at = last - 1;
        }
        out += QStringView(text).sliced(last);
        return out;
    }

    void putBack(QStringList &pieces) const
    {
        for (QString &piece : pieces)
            piece = written(piece);
    }

    // A fence inside a line is put back only now, after the style rules, so that its content stays
    // literal and its markers pair with nothing outside it.
    void putBackFences(QList<MarkupInline> &inlines) const
    {
        for (MarkupInline &i : inlines) {
            if (i.kind == MarkupInline::Kind::Text)
                i.text = written(i.text);
            else if (i.kind == MarkupInline::Kind::Spoiler)
                putBackFences(i.content);
        }
    }
};

// The inline style rules in their order of testing.
enum Rule { Spoiler, Colour, Size, Bold, Underline, Strike, RuleCount };

struct TagNames
{
    Rule rule;
    std::vector<QString> names;
};

const std::array<TagNames, 3> &tagRules()
{
    static const std::array<TagNames, 3> rules{{
        {Spoiler, {QStringLiteral("spoiler")}},
        {Colour,
         {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("gold"),
          QStringLiteral("orange"), QStringLiteral("purple"), QStringLiteral("cyan"),
          QStringLiteral("pink")}},
        {Size, {QStringLiteral("medium"), QStringLiteral("large")}},
    }};
    return rules;
}

// Whether `text` holds `name` (lower-case ASCII) at `pos`, letter case ignored as the pattern
// dialect ignores it (which also folds the long s and the Kelvin sign).
bool hasNameAt(QStringView text, qsizetype pos, const QString &name)
{
    if (pos + name.size() > text.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (text[pos + i].toCaseFolded() != name[i])
            return false;
    }
    return true;
}

struct StyleMatch
{
    Rule rule;
    int name;
    qsizetype start, contentStart, contentEnd, end;
};

// Where every tag and marker of one text stands, so that the leftmost match of a rule in any part of
// the text is found without scanning that part again. It finds exactly what the rules' lazy patterns
// find (opening tag, shortest content of at least one character without a line break, closing tag
// with the same name), but in logarithmic time per tag rather than a rescan of the rest of the text
// for every unclosed one.
class StyleIndex
{
public:
    explicit StyleIndex(QStringView text)
    {
        for (int r = 0; r < RuleCount; ++r)
            m_closes[size_t(r)].resize(r <= Size ? tagRules()[size_t(r)].names.size() : 1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (isLineBreak(c)) {
                m_breaks.push_back(i);
            } else if (c == u'{') {
                indexTag(text, i);
            } else if (i + 1 < text.size() && text[i + 1] == c) {
                const Rule marker = c == u'*' ? Bold : c == u'_' ? Underline : c == u'~' ? Strike : RuleCount;
                if (marker != RuleCount) {
                    m_opens[marker].push_back({i, 0});
                    m_closes[marker][0].push_back(i);
                }
            }
        }
    }

    std::optional<StyleMatch> leftmost(Rule rule, qsizetype from, qsizetype to) const
    {
        const auto &opens = m_opens[rule];
        auto open = std::lower_bound(opens.begin(), opens.end(), from,
                                     [](const Open &o, qsizetype pos) { return o.pos < pos; });
        for (; open != opens.end() && open->pos < to; ++open) {
            const qsizetype contentStart = open->pos + openLength(rule, open->name);
            const auto &closes = m_closes[rule][size_t(open->name)];
            const auto close = std::lower_bound(closes.begin(), closes.end(), contentStart + 1);
            if (close == closes.end())
                continue;
            const qsizetype end = *close + closeLength(rule, open->name);
            if (end > to)
                continue;
            const auto lineBreak = std::lower_bound(m_breaks.begin(), m_breaks.end(), open->pos);
            if (lineBreak != m_breaks.end() && *lineBreak < end)
                continue;
            return StyleMatch{rule, open->name, open->pos, contentStart, *close, end};
        }
        return std::nullopt;
    }

private:
    struct Open
    {
        qsizetype pos;
        int name;
    };

    static qsizetype openLength(Rule rule, int name)
    {
        return rule <= Size ? tagRules()[size_t(rule)].names[size_t(name)].size() + 2 : 2;
    }
    static qsizetype closeLength(Rule rule, int name)
    {
        return rule <= Size ? openLength(rule, name) + 1 : 2;
    }

    void indexTag(QStringView text, qsizetype pos)
    {
        const bool closing = pos + 1 < text.size() && text[pos + 1] == u'/';
        const qsizetype nameStart = pos + (closing ? 2 : 1);
        for (const TagNames &tags : tagRules()) {
            for (size_t n = 0; n < tags.names.size(); ++n) {
                const QString &name = tags.names[n];
                const qsizetype after = nameStart + name.size();
                if (!hasNameAt(text, nameStart, name) || after >= text.size() || text[after] != u'}')
                    continue;
                if (closing)
                    m_closes[tags.rule][n].push_back(pos);
                else
                    m_opens[tags.rule].push_back({pos, int(n)});
                return;
            }
        }
    }

    std::array<std::vector<Open>, RuleCount> m_opens;
    std::array<std::vector<std::vector<qsizetype>>, RuleCount> m_closes;
    std::vector<qsizetype> m_breaks;
};

MarkupStyle styleFor(const StyleMatch &m, MarkupStyle style)
{
    switch (m.rule) {
    case Colour:
        style.color = colorPalette().value(tagRules()[Colour].names[size_t(m.name)]);
        break;
    case Size:
        style.sizeFactor = sizeFactors().value(tagRules()[Size].names[size_t(m.name)]);
        break;
    case Bold:
        style.bold = true;
        break;
    case Underline:
        style.underline = true;
        break;
    case Strike:
        style.strikethrough = true;
        break;
    default:
        break;
    }
    return style;
}

QList<MarkupBlock> tableBlock(const QStringList &lines, const Placeholders &p)
{
    QList<QStringList> rows;
    for (const QString &line : lines) {
        const bool onlyRule = std::all_of(line.begin(), line.end(), [](QChar c) {
            return c == u'|' || c == u'-' || c == u' ' || c == u':';
        });
        if (onlyRule)
            continue;
        QStringView inner = QStringView(line).sliced(1);
        if (inner.endsWith(u'|'))
            inner.chop(1);
        QStringList cells;
        for (const QStringView cell : inner.split(u'|'))
            cells.append(p.written(trimmedBlanks(cell).toString()));
        rows.append(cells);
    }
    if (rows.isEmpty())
        return {};
    MarkupBlock table;
    table.kind = MarkupBlock::Kind::Table;
    table.headers = rows.takeFirst();
    table.rows = rows;
    return {table};
}

bool isTableRow(const QString &line)
{
    return line.startsWith(u'|') && line.endsWith(u'|');
}

struct PrefixedLine
{
    MarkupBlock::Kind kind;
    int level;
    QString text;
};

// Headings, quotes and bullets, tested in this order on the line as written (not trimmed).
std::optional<PrefixedLine> prefixedLine(const QString &line)
{
    const QStringView view(line);
    if (line.startsWith(QStringLiteral("#### "))) {
        if (auto rest = restOfLine(view.sliced(5)))
            return PrefixedLine{MarkupBlock::Kind::Heading, 4, *rest};
    }
    if (line.startsWith(QStringLiteral("### "))) {
        if (auto rest = restOfLine(view.sliced(4)))
            return PrefixedLine{MarkupBlock::Kind::Heading, 3, *rest};
    }
    if (line.startsWith(u'>')) {
        // The optional space after ">" is taken only when something follows it.
        const QStringView rest = view.sliced(1);
        if (auto afterSpace = rest.startsWith(u' ') ? restOfLine(rest.sliced(1)) : std::nullopt)
            return PrefixedLine{MarkupBlock::Kind::Blockquote, 0, *afterSpace};
        if (auto whole = restOfLine(rest))
            return PrefixedLine{MarkupBlock::Kind::Blockquote, 0, *whole};
    }
    if (line.startsWith(QStringLiteral("- "))) {
        if (auto rest = restOfLine(view.sliced(2)))
            return PrefixedLine{MarkupBlock::Kind::Bullet, 0, *rest};
    }
    return std::nullopt;
}

} // namespace

QString placeholder(const QString &kind, qsizetype index)
{
    QString out;
    appendPlaceholder(out, kind, index);
    return out;
}

std::optional<qsizetype> placeholderIndex(const QString &line, const QString &kind)
{
    const QString start = kind + u'_';
    for (qsizetype at = line.indexOf(start); at != -1; at = line.indexOf(start, at + 1)) {
        const qsizetype digits = at + start.size();
        qsizetype end = digits;
        while (end < line.size() && line[end].isDigit())
            ++end;
        if (end == digits || end == line.size() || line[end] != QChar(0))
            continue;
        bool ok = false;
        const qint64 n = QStringView(line).sliced(digits, end - digits).toLongLong(&ok);
        return ok ? std::optional<qsizetype>(n) : std::nullopt;
    }
    return std::nullopt;
}

const QHash<QString, QColor> &colorPalette()
{
    static const QHash<QString, QColor> palette{
        {QStringLiteral("red"), QColor::fromRgbF(0.91f, 0.30f, 0.24f)},
        {QStringLiteral("green"), QColor::fromRgbF(0.18f, 0.80f, 0.44f)},
        {QStringLiteral("blue"), QColor::fromRgbF(0.20f, 0.60f, 0.86f)},
        {QStringLiteral("gold"), QColor::fromRgbF(0.96f, 0.77f, 0.09f)},
        {QStringLiteral("orange"), QColor::fromRgbF(0.90f, 0.49f, 0.13f)},
        {QStringLiteral("purple"), QColor::fromRgbF(0.61f, 0.35f, 0.71f)},
        {QStringLiteral("cyan"), QColor::fromRgbF(0.10f, 0.74f, 0.61f)},
        {QStringLiteral("pink"), QColor::fromRgbF(0.91f, 0.12f, 0.39f)},
    };
    return palette;
}

const QHash<QString, double> &sizeFactors()
{
    static const QHash<QString, double> factors{{QStringLiteral("medium"), 1.1},
                                                {QStringLiteral("large"), 1.3}};
    return factors;
}

QString extractURLs(const QString &text, QStringList &urls, QStringList *originals)
{
    return extract(text, nextURL, urlKind, urls, originals);
}

QString extractMentions(const QString &text, QStringList &mentions, QStringList *originals)
{
    return extract(text, nextMention, mentionKind, mentions, originals);
}

QString extractCodeBlocks(const QString &text, QStringList &codeBlocks, QStringList *originals)
{
    return extract(text, nextCodeBlock, codeBlockKind, codeBlocks, originals);
}

QString extractInlineCode(const QString &text, QStringList &inlineCodes, QStringList *originals)
{
    return extract(text, nextInlineCode, inlineCodeKind, inlineCodes, originals);
}

QList<MarkupInline> resolvePlaceholders(const QString &text, const QStringList &urls,
                                        const QStringList &mentions, const QStringList &inlineCodes,
                                        const MarkupStyle &style)
{
    QList<MarkupInline> out;
    appendResolved(text, urls, mentions, inlineCodes, style, out);
    return out;
}

QList<MarkupInline> parseInline(const QString &text, const QStringList &urls, const QStringList &mentions,
                                const QStringList &inlineCodes, const MarkupStyle &style)
{
    // Each part of the text is parsed in order: the part before a match, the match's content, the
    // part after it. An explicit stack keeps hostile nesting from exhausting the call stack. A part
    // never needs the rules that already failed on the text holding it, and the part before a match
    // cannot hold another match of the same rule, so each tag is looked at about once per rule.
    struct Part
    {
        qsizetype from, to;
        MarkupStyle style;
        int firstRule;
        QList<MarkupInline> *out;
        bool spoiler = false; // opens a spoiler in `out` and parses into it
    };
    QList<MarkupInline> result;
    if (text.isEmpty())
        return result;
    // A line dense with links or code makes thousands of inlines: one allocation, not a growing chain
    // (each placeholder has two U+0000 and makes at most two inlines, itself and the text before it).
    result.reserve(text.count(QChar(0)) + 1);
    const StyleIndex index(text);
    std::vector<Part> stack{{0, text.size(), style, Spoiler, &result}};
    while (!stack.empty()) {
        Part part = std::move(stack.back());
        stack.pop_back();
        if (part.spoiler) {
            part.out->append(MarkupInline::makeSpoiler());
            part.out = &part.out->last().content;
            part.spoiler = false;
        }
        if (part.from >= part.to)
            continue;
        std::optional<StyleMatch> match;
        for (int r = part.firstRule; r < RuleCount && !match; ++r)
            match = index.leftmost(Rule(r), part.from, part.to);
        if (!match) {
            appendResolved(QStringView(text).sliced(part.from, part.to - part.from), urls, mentions,
                           inlineCodes, part.style, *part.out);
            continue;
        }
        // Pushed in reverse: the stack pops the part before first.
        stack.push_back({match->end, part.to, part.style, match->rule, part.out});
        stack.push_back({match->contentStart, match->contentEnd, styleFor(*match, part.style), match->rule,
                         part.out, match->rule == Spoiler});
        stack.push_back({part.from, match->start, part.style, match->rule + 1, part.out});
    }
    return result;
}

QList<MarkupBlock> parse(const QString &input)
{
    if (input.isEmpty())
        return {};
    QString text = input.size() > maxLength ? input.left(Graphemes::prefixLength(input, maxLength)) : input;
    replaceUnsafeCharacters(text);
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }

    Placeholders p;
    text = extractURLs(text, p.urls);
    text = extractMentions(text, p.mentions, &p.mentionTexts);
    text = extractCodeBlocks(text, p.codeBlocks, &p.codeBlockTexts);
    // Code is shown as written, addresses, handles and fences included.
    p.putBack(p.codeBlocks);
    p.putBack(p.codeBlockTexts);
    text = extractInlineCode(text, p.inlineCodes);
    p.putBack(p.inlineCodes);

    const QString codeBlockStart = QChar(0) + codeBlockKind + u'_';
    const auto inlines = [&](const QString &s) {
        QList<MarkupInline> out = parseInline(s, p.urls, p.mentions, p.inlineCodes);
        if (s.contains(QChar(0)))
            p.putBackFences(out);
        return out;
    };

    QList<MarkupBlock> blocks;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(codeBlockStart)) {
            const auto n = placeholderIndex(line, codeBlockKind);
            if (n && *n >= 0 && *n < p.codeBlocks.size()) {
                MarkupBlock block;
                block.kind = MarkupBlock::Kind::CodeBlock;
                block.code = p.codeBlocks[*n];
                blocks.append(block);
            }
        } else if (line == QStringLiteral("---")) {
            MarkupBlock block;
            block.kind = MarkupBlock::Kind::Hr;
            blocks.append(block);
        } else if (line.startsWith(QStringLiteral("| ")) || isTableRow(line)) {
            qsizetype end = i + 1;
            while (end < lines.size() && isTableRow(lines[end]))
                ++end;
            blocks.append(tableBlock(lines.mid(i, end - i), p));
            i = end - 1;
        } else if (const auto prefixed = prefixedLine(line)) {
            blocks.append(MarkupBlock::withInlines(prefixed->kind, inlines(prefixed->text), prefixed->level));
        } else if (const QStringView trimmed = trimmedBlanks(line); !trimmed.isEmpty()) {
            blocks.append(
                MarkupBlock::withInlines(MarkupBlock::Kind::Paragraph, inlines(trimmed.toString())));
        }
    }
    return blocks;
}

} // namespace MarkupParser
