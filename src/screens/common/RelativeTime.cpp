/*
 * Turns a time into short display text, either as an age seen from a given moment or as a local
 * date. Both age functions test rising limits, so the first match picks the unit and integer
 * division rounds the age down. The dated forms share one pattern derived from the locale.
 */
#include "RelativeTime.h"

#include <QRegularExpression>

namespace {

// Qt has no abbreviated date style: derive it from the long one without the weekday and with
// short month names.
QString abbreviatedDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Takes the weekday with the separators after it: "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy".
    static const QRegularExpression weekday(QStringLiteral("d{4}[^dMy]*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

} // namespace

QString relativeTimeText(const QDateTime &time, const QDateTime &now, const QLocale &locale)
{
    const qint64 ms = time.msecsTo(now);
    // A time after now gives a negative difference and also lands here.
    if (ms < 60'000)
        return QStringLiteral("just now");
    if (ms < 3'600'000)
        return QStringLiteral("%1m ago").arg(ms / 60'000);
    // 90 minutes are 5,400,000 ms, which reads "1h ago".
    if (ms < 86'400'000)
        return QStringLiteral("%1h ago").arg(ms / 3'600'000);
    if (ms < 604'800'000)
        return QStringLiteral("%1d ago").arg(ms / 86'400'000);
    return locale.toString(time.toLocalTime().date(), abbreviatedDateFormat(locale));
}

QString relativeDateText(const QDateTime &time, const QDateTime &now, const QLocale &locale)
{
    const qint64 seconds = time.secsTo(now);
    const auto ago = [&](qint64 count, const char *unit, const char *lastOne) {
        // Minutes and hours pass no special word, so one of them reads "1 minute ago" or "1 hour
        // ago".
        if (count == 1 && lastOne)
            return QString::fromLatin1(lastOne);
        return QStringLiteral("%1 %2%3 ago")
            .arg(locale.toString(count), QLatin1String(unit), count == 1 ? QString() : QStringLiteral("s"));
    };
    if (seconds < 60)
        return QStringLiteral("now");
    if (seconds < 3600)
        return ago(seconds / 60, "minute", nullptr);
    if (seconds < 86'400)
        return ago(seconds / 3600, "hour", nullptr);
    const qint64 days = seconds / 86'400;
    if (days < 7)
        return ago(days, "day", "yesterday");
    // Each limit guarantees a count of at least one below it: 13 days give "last week", 14 give "2
    // weeks ago".
    if (days < 30)
        return ago(days / 7, "week", "last week");
    if (days < 365)
        return ago(days / 30, "month", "last month");
    return ago(days / 365, "year", "last year");
}

QString abbreviatedDateTimeText(const QDateTime &time, const QLocale &locale)
{
    // Converted once, so date and time come from the same local moment.
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}
