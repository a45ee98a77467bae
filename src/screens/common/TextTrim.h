#pragma once

#include <QString>

// The trims of typed text that the screens share; each keeps what the others remove.

// Blanks and tabs only: a line break or a no-break space typed into a field stays.
QString trimBlanks(const QString &text);
// Every kind of white space except line breaks.
QString trimKeepingLineBreaks(const QString &text);
