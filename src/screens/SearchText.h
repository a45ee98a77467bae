#pragma once

#include <QString>

// Search and filter texts lose blanks and tabs at both ends; a line break typed into the field
// stays part of the text.
QString trimBlanks(const QString &text);
