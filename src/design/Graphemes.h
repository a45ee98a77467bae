#pragma once

#include <QList>
#include <QStringView>

// User-perceived characters (extended grapheme clusters), as members count them.
namespace Graphemes {

// The length in UTF-16 units of the first `count` characters of `text`, or of the whole text when it
// has fewer. Reads only as far as it must, so the cost follows the prefix, not the text.
qsizetype prefixLength(QStringView text, qsizetype count);

// The characters of `text`, in order.
QList<QStringView> characters(QStringView text);

} // namespace Graphemes
