/*
 * Turns forum markup into a list of property maps, one per block. A change of text or colour runs
 * rebuild(), which has MarkupParser split the text and writes each block's inlines as one HTML
 * string; code and table cells stay plain strings. Colours are written into that HTML, so a new
 * colour needs a full rebuild just as new text does. The static functions use no object state and
 * can be called without a document.
 */
#include "MarkupDocument.h"

#include "Graphemes.h"
#include "LinkOpener.h"
#include "MarkupParser.h"

#include <QFontDatabase>

namespace {

// The size a run of a size tag takes: the system font at the body size times the factor, in whole
// pixels (rich text takes no fractions of a pixel).
constexpr double sizedRunBase = 13;
constexpr int codePixelSize = 12;

// Opens a span that the caller must close with "</span>". The declarations go in unescaped, so
// each caller passes only values it has built or escaped.
QString css(const QStringList &declarations)
{
    return QStringLiteral("<span style=\"%1\">").arg(declarations.join(QStringLiteral("; ")));
}

QString family(const QString &name)
{
    return QStringLiteral("font-family: '%1'").arg(name.toHtmlEscaped());
}

QString styledRun(const MarkupInline &run)
{
    const MarkupStyle &s = run.style;
    QStringList decl;
    // With a base of 13, factor 1.1 gives 14.3 and so 14px, and factor 1.3 gives 16.9 and so 17px.
    if (s.sizeFactor) {
        decl << family(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family())
             << QStringLiteral("font-size: %1px").arg(qRound(sizedRunBase * *s.sizeFactor));
    }
    // A sized run takes its own font, so it keeps none of the weight or slant of a heading around it.
    if (s.bold || s.sizeFactor)
        decl << (s.bold ? QStringLiteral("font-weight: bold") : QStringLiteral("font-weight: normal"));
    if (s.italic || s.sizeFactor)
        decl << (s.italic ? QStringLiteral("font-style: italic") : QStringLiteral("font-style: normal"));
    // Both lines share one declaration, because in CSS a second text-decoration would replace the
    // first.
    QStringList lines;
    if (s.underline)
        lines << QStringLiteral("underline");
    if (s.strikethrough)
        lines << QStringLiteral("line-through");
    if (!lines.isEmpty())
        decl << QStringLiteral("text-decoration: ") + lines.join(u' ');
    if (s.color)
        decl << QStringLiteral("color: ") + s.color->name();
    const QString escaped = run.text.toHtmlEscaped();
    // An unstyled run needs no span and adds its escaped text alone.
    return decl.isEmpty() ? escaped : css(decl) + escaped + QStringLiteral("</span>");
}

// Appends to `out` in list order and calls itself for the content of spoilers, so nested inlines
// join the same flow.
void appendHtml(QString &out, const QList<MarkupInline> &inlines, const MarkupDocument::Colors &colors)
{
    const QString accent = QStringLiteral("color: ") + colors.accent.name();
    for (const MarkupInline &i : inlines) {
        switch (i.kind) {
        case MarkupInline::Kind::Text:
            out += styledRun(i);
            break;
        case MarkupInline::Kind::Link: {
            const QString label = MarkupDocument::linkLabel(i.display).toHtmlEscaped();
            const QUrl url(i.url, QUrl::StrictMode);
            // An address that LinkOpener would refuse gets no href: its label keeps the accent
            // colour but cannot be followed.
            if (LinkOpener::canOpen(url)) {
                out += QStringLiteral("<a href=\"%1\" style=\"%2; text-decoration: none\">%3</a>")
                           .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), accent, label);
            } else {
                out += css({accent}) + label + QStringLiteral("</span>");
            }
            break;
        }
        case MarkupInline::Kind::Mention:
            out += css({accent, QStringLiteral("font-weight: bold")}) + u'@' + i.handle.toHtmlEscaped() +
                   QStringLiteral("</span>");
            break;
        case MarkupInline::Kind::InlineCode:
            // The weight is set to normal so that code inside a bold heading does not turn bold.
            out += css({family(MarkupDocument::monospaceFamily()),
                        QStringLiteral("font-size: %1px").arg(codePixelSize),
                        QStringLiteral("font-weight: normal"),
                        QStringLiteral("color: ") + colors.secondary.name()}) +
                   i.text.toHtmlEscaped() + QStringLiteral("</span>");
            break;
        case MarkupInline::Kind::Spoiler:
            // A spoiler adds no markup of its own; its content is written like the inlines around
            // it.
            appendHtml(out, i.content, colors);
            break;
        }
    }
}

QString kindName(MarkupBlock::Kind kind)
{
    switch (kind) {
    case MarkupBlock::Kind::Paragraph:
        return QStringLiteral("paragraph");
    case MarkupBlock::Kind::Heading:
        return QStringLiteral("heading");
    case MarkupBlock::Kind::Bullet:
        return QStringLiteral("bullet");
    case MarkupBlock::Kind::Blockquote:
        return QStringLiteral("blockquote");
    case MarkupBlock::Kind::CodeBlock:
        return QStringLiteral("codeBlock");
    case MarkupBlock::Kind::Table:
        return QStringLiteral("table");
    case MarkupBlock::Kind::Hr:
        return QStringLiteral("hr");
    }
    // Reached only by a value outside the enum, since every kind returns above.
    return {};
}

} // namespace

MarkupDocument::MarkupDocument(QObject *parent) : QObject(parent) {}

void MarkupDocument::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Sent before the rebuild, so a handler that reads blocks here still gets those of the old
    // text; blocksChanged follows once they are replaced.
    Q_EMIT textChanged();
    rebuild();
}

void MarkupDocument::setAccentColor(const QColor &color)
{
    if (color == m_colors.accent)
        return;
    m_colors.accent = color;
    Q_EMIT stylingChanged();
    rebuild();
}

void MarkupDocument::setSecondaryColor(const QColor &color)
{
    if (color == m_colors.secondary)
        return;
    m_colors.secondary = color;
    Q_EMIT stylingChanged();
    rebuild();
}

QString MarkupDocument::monospaceFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// Counts user-perceived characters, so an emoji of several units is never cut in half. A label of
// 50 is returned whole; one of 51 keeps its first 47 and gains three dots, which makes 50 again.
QString MarkupDocument::linkLabel(const QString &display)
{
    if (Graphemes::prefixLength(display, linkLabelLimit) == display.size())
        return display;
    return display.left(Graphemes::prefixLength(display, linkLabelLimit - 3)) + QStringLiteral("...");
}

QString MarkupDocument::inlinesHtml(const QList<MarkupInline> &inlines, const Colors &colors)
{
    // Runs keep their spaces and the line breaks of a fence shown inside a line.
    QString out = QStringLiteral("<div style=\"white-space: pre-wrap\">");
    appendHtml(out, inlines, colors);
    return out + QStringLiteral("</div>");
}

QVariantList MarkupDocument::blocksFor(const QString &text, const Colors &colors)
{
    QVariantList out;
    for (const MarkupBlock &b : MarkupParser::parse(text)) {
        // Every map has kind and level; level is 0 except for headings. The other keys depend on
        // the kind, so a reader must check kind first.
        QVariantMap block{{QStringLiteral("kind"), kindName(b.kind)}, {QStringLiteral("level"), b.level}};
        switch (b.kind) {
        case MarkupBlock::Kind::CodeBlock:
            block.insert(QStringLiteral("code"), b.code);
            break;
        case MarkupBlock::Kind::Table: {
            // Each row is added as one nested list, so the cells of different rows stay apart.
            QVariantList rows;
            for (const QStringList &row : b.rows)
                rows.append(row);
            block.insert(QStringLiteral("headers"), b.headers);
            block.insert(QStringLiteral("rows"), rows);
            break;
        }
        case MarkupBlock::Kind::Hr:
            break;
        // Paragraphs, headings, bullets and quotes all carry inlines and differ only in kind and
        // level. A new kind without inlines needs a case of its own, or it gets an empty div.
        default:
            block.insert(QStringLiteral("html"), inlinesHtml(b.inlines, colors));
        }
        out.append(block);
    }
    return out;
}

void MarkupDocument::rebuild()
{
    m_blocks = blocksFor(m_text, m_colors);
    Q_EMIT blocksChanged();
}
