#pragma once

#include <QString>

// The label of a forum category key. Unknown keys are shown with "_" as blanks and each word
// capitalised; only white space separates words.
QString forumCategoryDisplayName(const QString &key);
