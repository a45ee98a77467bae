/*
 * Both trims hand trimmedWhere a test for one character, so white space between words always
 * survives.
 */
#include "TextTrim.h"

#include "TrimmedText.h"

QString trimBlanks(const QString &text)
{
    return trimmedWhere(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString trimKeepingLineBreaks(const QString &text)
{
    return trimmedWhere(text, [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; });
}
