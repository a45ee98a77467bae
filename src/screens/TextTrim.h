#pragma once

#include <QString>

// The text without spaces and tabs at either end; a line break there stays part of it.
QString trimSpacesAndTabs(const QString &text);
