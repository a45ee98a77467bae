#pragma once

#include "AppError.h"

#include <QDateTime>
#include <QNetworkReply>
#include <optional>

// The failures the site API client itself detects, each with the text screens show.
class APIError : public AppError
{
public:
    enum class Kind {
        InvalidURL,
        RateLimited,
        HttpError,
        InvalidResponse,
        InvalidToken,
        Unauthorized,
        Forbidden,
        ReplyTooLarge
    };

    static APIError invalidURL(QString path) { return APIError(Kind::InvalidURL, std::move(path)); }
    static APIError rateLimited(std::optional<double> retryAfter);
    static APIError httpError(int statusCode);
    static APIError invalidResponse() { return APIError(Kind::InvalidResponse); }
    static APIError invalidToken() { return APIError(Kind::InvalidToken); }
    static APIError unauthorized() { return APIError(Kind::Unauthorized); }
    static APIError forbidden() { return APIError(Kind::Forbidden); }
    // A reply body over the client's limit; the transfer was ended there.
    static APIError replyTooLarge() { return APIError(Kind::ReplyTooLarge); }

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    std::optional<double> retryAfter() const { return m_retryAfter; }
    int statusCode() const { return m_statusCode; }

    QString description() const override;

    // Maps an HTTP status (and, for 429, its Retry-After header) to success or an error.
    static std::optional<APIError> forStatus(int status, const QByteArray &retryAfterHeader,
                                             const QDateTime &now);
    // Throws the mapped error unless the status is a success.
    static void validate(int status, const QByteArray &retryAfterHeader, const QDateTime &now);

    // Reads a Retry-After value: the whole value as a C-locale floating-point number, else
    // an HTTP date (seconds until it, 0 when it has passed), else absent.
    static std::optional<double> parseRetryAfter(const QByteArray &value, const QDateTime &now);
    static std::optional<double> parseRetryAfter(const QNetworkReply &reply, const QDateTime &now);

private:
    explicit APIError(Kind kind, QString path = {}) : m_kind(kind), m_path(std::move(path)) {}

    Kind m_kind;
    QString m_path;
    std::optional<double> m_retryAfter;
    int m_statusCode = 0;
};

// A failure of the transport (no connection, time-out, TLS…), passed through with Qt's text.
class TransportError : public AppError
{
public:
    TransportError(QNetworkReply::NetworkError code, QString text) : m_code(code), m_text(std::move(text)) {}
    QNetworkReply::NetworkError code() const { return m_code; }
    QString description() const override { return m_text; }

private:
    QNetworkReply::NetworkError m_code;
    QString m_text;
};
