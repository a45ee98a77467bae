#pragma once

#include "MarkupBlock.h"
#include "MarkupInline.h"
#include "MarkupStyle.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The site's forum markup: member-written text becomes blocks of styled runs. Pure functions over
// their arguments; any input, however hostile, gives a result in time linear-logarithmic in its length.
namespace MarkupParser {

// Longest text parsed, in user-perceived characters.
inline constexpr int maxLength = 10000;

QList<MarkupBlock> parse(const QString &text);

QList<MarkupInline> parseInline(const QString &text, const QStringList &urls, const QStringList &mentions,
                                const QStringList &inlineCodes, const MarkupStyle &style = {});
QList<MarkupInline> resolvePlaceholders(const QString &text, const QStringList &urls,
                                        const QStringList &mentions, const QStringList &inlineCodes,
                                        const MarkupStyle &style = {});

// Each pass appends the pieces it takes out to its list and returns the text with placeholders in
// their place; `originals`, when given, receives each whole match alongside.
QString extractURLs(const QString &text, QStringList &urls, QStringList *originals = nullptr);
QString extractMentions(const QString &text, QStringList &mentions, QStringList *originals = nullptr);
QString extractCodeBlocks(const QString &text, QStringList &codeBlocks, QStringList *originals = nullptr);
QString extractInlineCode(const QString &text, QStringList &inlineCodes, QStringList *originals = nullptr);

QString placeholder(const QString &kind, qsizetype index);
std::optional<qsizetype> placeholderIndex(const QString &line, const QString &kind);

// Keyed by the lower-cased tag name.
const QHash<QString, QColor> &colorPalette();
const QHash<QString, double> &sizeFactors();

} // namespace MarkupParser
