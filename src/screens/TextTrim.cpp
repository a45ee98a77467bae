/*
 * Trims both ends of a text with one shared scan, the callers differing only in which characters
 * they give up.
 */
#include "TextTrim.h"

namespace {

template <typename Trimmable> QString trimEnds(const QString &text, Trimmable trimmable)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmable(text.at(start)))
        ++start;
    // Stopping at start makes an all-blank text come out empty.
    while (end > start && trimmable(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString trimBlanks(const QString &text)
{
    return trimEnds(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString trimKeepingLineBreaks(const QString &text)
{
    return trimEnds(text, [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; });
}
