#include "Graphemes.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace Graphemes {
namespace {

bool isRegionalIndicator(QStringView text, qsizetype pos)
{
    return pos + 1 < text.size() && text[pos].unicode() == 0xD83C && text[pos + 1].unicode() >= 0xDDE6 &&
           text[pos + 1].unicode() <= 0xDDFF;
}

qsizetype codePointLength(QStringView text, qsizetype pos)
{
    return text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate() ? 2 : 1;
}

// Counts within the first `window` units, whose boundaries before `window` are those of the whole
// text (a boundary depends only on what precedes it and the character after it). Returns -1 when
// the answer lies at or beyond the window's end.
qsizetype prefixWithin(QStringView text, qsizetype window, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), window);
    qsizetype found = 0;
    // Qt 6.4 miscounts the regional indicators that follow an emoji, splitting flags: inside a run of
    // them the boundaries are set here, one after every pair from the run's start.
    qsizetype runStart = -1;
    for (qsizetype pos = 0; pos < window;) {
        if (isRegionalIndicator(text, pos)) {
            if (runStart < 0)
                runStart = pos;
        } else {
            runStart = -1;
        }
        pos += codePointLength(text, pos);
        bool boundary;
        if (runStart >= 0 && isRegionalIndicator(text, pos)) {
            boundary = (pos - runStart) % 4 == 0;
        } else {
            finder.setPosition(std::min(pos, window));
            boundary = finder.isAtBoundary();
        }
        if (!boundary)
            continue;
        if (pos >= window && window < text.size())
            return -1;
        if (++found == count)
            return pos;
    }
    return window == text.size() ? text.size() : -1;
}

} // namespace

qsizetype prefixLength(QStringView text, qsizetype count)
{
    if (count <= 0)
        return 0;
    // Most characters are one unit: start with a little more than `count` units and widen as needed.
    for (qsizetype window = count + 16;; window *= 2) {
        if (window >= text.size())
            return prefixWithin(text, text.size(), count);
        if (text[window - 1].isHighSurrogate())
            ++window;
        if (const qsizetype end = prefixWithin(text, window, count); end >= 0)
            return end;
    }
}

QList<QStringView> characters(QStringView text)
{
    QList<QStringView> out;
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype length = prefixLength(text.mid(pos), 1);
        out.append(text.mid(pos, length));
        pos += length;
    }
    return out;
}

} // namespace Graphemes
