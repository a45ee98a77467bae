/*
 * Builds the client's errors, picks one for an HTTP status, and reads Retry-After in both its
 * forms, a number of seconds or a date. validate is the throwing form of forStatus, which passes
 * the header of a 429 to parseRetryAfter; that tries readCNumber first and readHttpDate second.
 * The current time is an argument, so no function here reads a clock.
 */
#include "APIError.h"

#include <QRegularExpression>
#include <clocale>
#include <cstdlib>
#include <locale.h>

APIError APIError::rateLimited(std::optional<double> retryAfter)
{
    APIError e(Kind::RateLimited);
    e.m_retryAfter = retryAfter;
    return e;
}

APIError APIError::httpError(int statusCode)
{
    APIError e(Kind::HttpError);
    e.m_statusCode = statusCode;
    return e;
}

QString APIError::description() const
{
    switch (m_kind) {
    case Kind::InvalidURL:
        return QStringLiteral("Invalid URL path: ") + m_path;
    case Kind::RateLimited:
        return QStringLiteral("Too many requests, slow down");
    case Kind::HttpError:
        return QStringLiteral("Server error (%1)").arg(m_statusCode);
    case Kind::InvalidResponse:
        return QStringLiteral("Invalid server response");
    case Kind::InvalidToken:
        return QStringLiteral("Invalid auth token");
    case Kind::Unauthorized:
        return QStringLiteral("Sign in required");
    case Kind::Forbidden:
        return QStringLiteral("Access denied");
    case Kind::ReplyTooLarge:
        return QStringLiteral("The site's reply is too large.");
    }
    // Reached only with a value outside the enum. As the switch has no default case, compilers can
    // warn about a Kind without a text.
    return {};
}

std::optional<APIError> APIError::forStatus(int status, const QByteArray &retryAfterHeader,
                                            const QDateTime &now)
{
    if (status >= 200 && status <= 299)
        return std::nullopt;
    if (status == 429)
        return rateLimited(retryAfterHeader.isNull() ? std::nullopt : parseRetryAfter(retryAfterHeader, now));
    if (status == 403)
        return forbidden();
    if (status == 401)
        return unauthorized();
    // Every status not handled above ends here, including a redirect that was not followed.
    return httpError(status);
}

void APIError::validate(int status, const QByteArray &retryAfterHeader, const QDateTime &now)
{
    if (auto e = forStatus(status, retryAfterHeader, now))
        throw *e;
}

namespace {

// Takes the value only if strtod uses all of it: "1.5" gives 1.5, "120s" gives nothing. strtod
// skips leading white space, so that is refused first. Negative numbers, "inf" and "nan" are
// accepted, so callers must handle them.
std::optional<double> readCNumber(const QByteArray &value)
{
    if (value.isEmpty() || std::isspace(static_cast<unsigned char>(value.front())))
        return std::nullopt;
    // strtod in the C locale, whatever locale the application set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray z = value; // QByteArray data is NUL-terminated
    char *end = nullptr;
    const double v = strtod_l(z.constData(), &end, cLocale);
    if (end == z.constData() || end != z.constData() + z.size())
        return std::nullopt;
    return v;
}

std::optional<QDateTime> readHttpDate(const QByteArray &value)
{
    // "EEE, dd MMM yyyy HH:mm:ss zzz" in English, the zone from the text.
    static const QRegularExpression re(QStringLiteral(
        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\\d{2}) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) (\\d{4}) "
        "(\\d{2}):(\\d{2}):(\\d{2}) (GMT|UTC|UT|GMT([+-])(\\d{1,2})(?::?(\\d{2}))?)$"));
    const auto m = re.match(QString::fromLatin1(value));
    if (!m.hasMatch())
        return std::nullopt;
    static const QStringList months = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                       QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                       QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                       QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    // The list counts from 0 and QDate from 1: "May" is at index 4 and becomes month 5.
    const QDate date(m.captured(4).toInt(), int(months.indexOf(m.captured(3))) + 1, m.captured(2).toInt());
    const int h = m.captured(5).toInt(), mi = m.captured(6).toInt(), s = m.captured(7).toInt();
    // A leap second, 60, is accepted here and stored as 59 below, because QTime has no second 60.
    if (!date.isValid() || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    int offset = 0;
    // Group 9, the sign, is filled only for the "GMT+h" forms; plain GMT, UTC and UT keep offset
    // 0. "GMT-5:30" gives (5 * 3600 + 30 * 60) * -1 = -19800, and missing minutes read as 0.
    if (!m.captured(9).isEmpty()) {
        offset =
            (m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60) * (m.captured(9) == u"-" ? -1 : 1);
    }
    return QDateTime(date, QTime(h, mi, std::min(s, 59)), Qt::OffsetFromUTC, offset);
}

} // namespace

std::optional<double> APIError::parseRetryAfter(const QByteArray &value, const QDateTime &now)
{
    if (value.isNull())
        return std::nullopt;
    if (auto n = readCNumber(value))
        return n;
    if (auto date = readHttpDate(value)) {
        // With now at 12:00:00 and a date of 12:01:30 the same day, 90000 ms gives 90.0. A date
        // that has passed gives 0, not an absent value, so the client retries at once instead of
        // using its default wait.
        const qint64 ms = now.msecsTo(*date);
        return ms > 0 ? ms / 1000.0 : 0.0;
    }
    return std::nullopt;
}

std::optional<double> APIError::parseRetryAfter(const QNetworkReply &reply, const QDateTime &now)
{
    if (!reply.hasRawHeader("Retry-After"))
        return std::nullopt;
    return parseRetryAfter(reply.rawHeader("Retry-After"), now);
}
