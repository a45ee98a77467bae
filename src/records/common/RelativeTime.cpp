/*
 * Writes a time as an age while it is under a week old and as a local date after that. Both
 * formatters take their date pattern from the same helper, so dates look alike with and without a
 * time of day.
 */
#include "RelativeTime.h"

#include <QRegularExpression>

namespace {

// Qt has no abbreviated date style: derive it from the long one without the weekday and with
// short month names.
QString abbreviatedDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Removes "dddd" and what follows it up to the next d, M or y: "dddd, MMMM d, yyyy" becomes
    // "MMMM d, yyyy", and the month step then gives "MMM d, yyyy".
    static const QRegularExpression weekday(QStringLiteral("d{4}[^dMy]*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

} // namespace

QString relativeTimeText(const QDateTime &time, const QDateTime &now, const QLocale &locale)
{
    const qint64 ms = time.msecsTo(now);
    // A time later than now gives a negative span and lands here too.
    if (ms < 60'000)
        return QStringLiteral("just now");
    // Whole division rounds down, so 119'000 ms is still "1m ago".
    if (ms < 3'600'000)
        return QStringLiteral("%1m ago").arg(ms / 60'000);
    if (ms < 86'400'000)
        return QStringLiteral("%1h ago").arg(ms / 3'600'000);
    if (ms < 604'800'000)
        return QStringLiteral("%1d ago").arg(ms / 86'400'000);
    return locale.toString(time.toLocalTime().date(), abbreviatedDateFormat(locale));
}

QString abbreviatedDateTimeText(const QDateTime &time, const QLocale &locale)
{
    // Converted once, so the date and the time of day come from the same local moment.
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), abbreviatedDateFormat(locale)) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}
