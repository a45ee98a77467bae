/*
 * Turns timestamp text into UTC instants by reading digits at fixed positions. parse tries the
 * three forms in turn; the two ISO forms share parseIsoInternet, and all of them end in
 * utcDateTime, which works on day numbers and milliseconds. Text that does not fit gives an empty
 * optional, and the helpers check bounds themselves, so text of any length may be passed.
 */
#include "DateRules.h"

namespace {

constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 kMsPerDay = 86400000;

// The instant of a valid date and time read in UTC, built from its count of milliseconds so no
// time-zone conversion runs: this is the path every timestamp of a reply takes.
QDateTime utcDateTime(QDate date, QTime time, int offsetSeconds = 0)
{
    // Whole days since 1970 plus the time of day: 1970-01-02 00:00:10 gives 1 * 86400000 + 10000 =
    // 86410000.
    const qint64 ms = (date.toJulianDay() - kEpochJulianDay) * kMsPerDay + time.msecsSinceStartOfDay();
    // The offset is subtracted to reach UTC: 18:30:05 at +02:00 becomes 16:30:05.
    return QDateTime::fromMSecsSinceEpoch(ms - qint64(offsetSeconds) * 1000, Qt::UTC);
}

// Accepts only the digits 0 to 9, with no sign or space, and writes out only on success. Callers
// ask for at most four digits, so the int cannot overflow.
bool digitsAt(QStringView s, qsizetype pos, qsizetype count, int &out)
{
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    out = v;
    return true;
}

bool charAt(QStringView s, qsizetype pos, char16_t c)
{
    return pos < s.size() && s[pos].unicode() == c;
}

// Reads "yyyy-MM-dd?HH:mm:ss" at the start of s, with `sep` between date and time.
bool readDateTime(QStringView s, char16_t sep, QDate &date, QTime &time, int ms = 0)
{
    int y, mo, d, h, mi, sec;
    // The || chain stops at the first mismatch, so the fields are read below only when all were
    // set. Text after position 18 is not looked at; the callers check it.
    if (!digitsAt(s, 0, 4, y) || !charAt(s, 4, u'-') || !digitsAt(s, 5, 2, mo) || !charAt(s, 7, u'-') ||
        !digitsAt(s, 8, 2, d) || !charAt(s, 10, sep) || !digitsAt(s, 11, 2, h) || !charAt(s, 13, u':') ||
        !digitsAt(s, 14, 2, mi) || !charAt(s, 16, u':') || !digitsAt(s, 17, 2, sec))
        return false;
    if (h > 23 || mi > 59 || sec > 59)
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, sec, ms);
    // QDate refuses days that do not exist, such as 2023-02-29.
    return date.isValid() && time.isValid();
}

// Reads the zone at s[pos..]: "Z", "+hh:mm", "+hhmm" or "+hh"; returns the offset in seconds.
std::optional<int> readZone(QStringView s, qsizetype pos)
{
    if (pos >= s.size())
        return std::nullopt;
    const char16_t c = s[pos].unicode();
    if (c == u'Z')
        return pos + 1 == s.size() ? std::optional<int>(0) : std::nullopt;
    if (c != u'+' && c != u'-')
        return std::nullopt;
    const int sign = c == u'-' ? -1 : 1;
    int hh = 0, mm = 0;
    const QStringView rest = s.sliced(pos + 1);
    if (!digitsAt(rest, 0, 2, hh))
        return std::nullopt;
    // The empty branches are matches: their conditions have already stored the minutes. Exact
    // sizes rule out trailing text, and "+hh" leaves mm at 0.
    if (rest.size() == 5 && charAt(rest, 2, u':') && digitsAt(rest, 3, 2, mm)) {
    } else if (rest.size() == 4 && digitsAt(rest, 2, 2, mm)) {
    } else if (rest.size() != 2) {
        return std::nullopt;
    }
    if (hh > 23 || mm > 59)
        return std::nullopt;
    // "+0545" gives 5 * 3600 + 45 * 60 = 20700.
    return sign * (hh * 3600 + mm * 60);
}

std::optional<QDateTime> parseIsoInternet(QStringView s, bool fraction)
{
    // The length of "yyyy-MM-ddTHH:mm:ss": the fraction or the zone starts here.
    qsizetype pos = 19;
    int ms = 0;
    if (fraction) {
        if (!charAt(s, pos, u'.'))
            return std::nullopt;
        ++pos;
        const qsizetype start = pos;
        int scale = 100;
        while (pos < s.size() && s[pos].unicode() >= u'0' && s[pos].unicode() <= u'9') {
            // ".25" gives 2 * 100 + 5 * 10 = 250. After three digits scale is 0, so further digits
            // are skipped, not rounded: ".9999" gives 999, and ms stays in the range QTime
            // accepts.
            ms += (s[pos].unicode() - u'0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
    }
    QDate date;
    QTime time;
    if (!readDateTime(s, u'T', date, time, ms))
        return std::nullopt;
    const auto offset = readZone(s, pos);
    if (!offset)
        return std::nullopt;
    return utcDateTime(date, time, *offset);
}

} // namespace

namespace DateRules {

std::optional<QDateTime> parseIsoWithFraction(QStringView text)
{
    return parseIsoInternet(text, true);
}

std::optional<QDateTime> parseIso(QStringView text)
{
    return parseIsoInternet(text, false);
}

std::optional<QDateTime> parseUtcPlain(QStringView text)
{
    // readDateTime ignores what follows the seconds, so the exact length is what refuses trailing
    // text here.
    if (text.size() != 19)
        return std::nullopt;
    QDate date;
    QTime time;
    if (!readDateTime(text, u' ', date, time))
        return std::nullopt;
    return utcDateTime(date, time);
}

// At most one form fits a text, since position 19 holds a dot, a zone or nothing. The order
// therefore does not change the result.
std::optional<QDateTime> parse(QStringView text)
{
    if (auto d = parseIsoWithFraction(text))
        return d;
    if (auto d = parseIso(text))
        return d;
    return parseUtcPlain(text);
}

} // namespace DateRules
