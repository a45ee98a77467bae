#pragma once

#include "APIError.h"
#include "CancelToken.h"
#include "Clock.h"
#include "JsonFields.h"
#include "MultipartFormData.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <qcorotask.h>
#include <unordered_map>

// Query pairs of a request; a QMap keeps them sorted by name in character-code order,
// so the same parameters always give the same URL text.
using QueryItems = QMap<QString, QString>;

// Yields the member's ID token, or throws (for example "Not signed in").
using TokenProvider = std::function<QCoro::Task<QString>()>;

template <typename T>
concept JsonBody = requires(const T &b)
{
    {
        b.toJson()
        } -> std::convertible_to<QJsonValue>;
};

// The one HTTP client of the site's JSON API. Paths are relative to the API base URL.
// GETs of the same URL with the same credentials share one request while it is in flight;
// that request belongs to no caller, so cancelling a caller does not end its wait.
// A 429 is retried once after Retry-After (60 s when absent, at most 120 s).
// A reply body is taken as it arrives and may be at most maxReplyBytes long: a longer one
// ends its transfer there and fails with APIError::replyTooLarge.
class APIClient : public QObject
{
    Q_OBJECT
public:
    APIClient(QUrl baseURL, QString apiKey, QNetworkAccessManager *session, TokenProvider tokenProvider = {},
              Clock *clock = nullptr, QObject *parent = nullptr);
    ~APIClient() override;

    QUrl baseURL() const { return m_baseURL; }
    bool hasTokenProvider() const { return bool(m_tokenProvider); }

    // The longest a request may wait for data before it fails: 10 s, uploads 30 s. A reply
    // that keeps sending is not timed out; the reply limit ends it.
    void setTimeouts(std::chrono::milliseconds request, std::chrono::milliseconds upload)
    {
        m_requestTimeout = request;
        m_uploadTimeout = upload;
    }

    static constexpr qint64 kDefaultMaxReplyBytes = qint64(16) << 20;
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }

    template <typename T> QCoro::Task<T> get(QString path, QueryItems query = {}, bool authenticated = false)
    {
        QByteArray bytes = co_await getBytes(std::move(path), std::move(query), authenticated);
        co_return decodeJson<T>(bytes);
    }

    template <typename T, typename Body>
    QCoro::Task<T> post(QString path, Body body, bool authenticated = false, CancelToken cancel = {})
    {
        QByteArray bytes = co_await sendBytes("POST", std::move(path), {}, encodeBody(body),
                                              "application/json", authenticated, cancel, m_requestTimeout);
        co_return decodeJson<T>(bytes);
    }

    template <typename T, typename Body>
    QCoro::Task<T> patch(QString path, Body body, bool authenticated = false, CancelToken cancel = {})
    {
        QByteArray bytes = co_await sendBytes("PATCH", std::move(path), {}, encodeBody(body),
                                              "application/json", authenticated, cancel, m_requestTimeout);
        co_return decodeJson<T>(bytes);
    }

    // DELETE with the query in the URL ("delete" is a C++ keyword).
    template <typename T>
    QCoro::Task<T> del(QString path, QueryItems query = {}, bool authenticated = false,
                       CancelToken cancel = {})
    {
        QByteArray bytes = co_await sendBytes("DELETE", std::move(path), std::move(query), std::nullopt, {},
                                              authenticated, cancel, m_requestTimeout);
        co_return decodeJson<T>(bytes);
    }

    template <typename T, typename Body>
    QCoro::Task<T> deleteWithBody(QString path, Body body, bool authenticated = false,
                                  CancelToken cancel = {})
    {
        QByteArray bytes = co_await sendBytes("DELETE", std::move(path), {}, encodeBody(body),
                                              "application/json", authenticated, cancel, m_requestTimeout);
        co_return decodeJson<T>(bytes);
    }

    // A multipart POST; uploads get a longer time-out and are never shared.
    template <typename T>
    QCoro::Task<T> upload(QString path, MultipartFormData form, bool authenticated = false,
                          CancelToken cancel = {})
    {
        QByteArray bytes = co_await uploadBytes(std::move(path), std::move(form), authenticated, cancel);
        co_return decodeJson<T>(bytes);
    }

    // The raw forms: the reply body of a successful request.
    QCoro::Task<QByteArray> getBytes(QString path, QueryItems query, bool authenticated);
    QCoro::Task<QByteArray> uploadBytes(QString path, MultipartFormData form, bool authenticated = false,
                                        CancelToken cancel = {})
    {
        return sendBytes("POST", std::move(path), {}, form.body(),
                         "multipart/form-data; boundary=" + form.boundary().toUtf8(), authenticated, cancel,
                         m_uploadTimeout);
    }
    QCoro::Task<QByteArray> sendBytes(QByteArray method, QString path, QueryItems query,
                                      std::optional<QByteArray> body, QByteArray contentType,
                                      bool authenticated, CancelToken cancel,
                                      std::chrono::milliseconds timeout);

    // The URL of a path and its query; throws APIError::invalidURL.
    QUrl makeURL(const QString &path, const QueryItems &query) const;
    // Percent-encodes every byte of a name or value except the unreserved characters.
    static QByteArray encodeQuery(const QueryItems &query);

    template <typename Body> static QByteArray encodeBody(const Body &body)
    {
        if constexpr (JsonBody<Body>) {
            return toJsonBytes(body.toJson());
        } else if constexpr (JsonTableRecord<Body>) {
            return toJsonBytes(JsonField::encode(body));
        } else {
            return toJsonBytes(QJsonValue(body));
        }
    }
    static QByteArray toJsonBytes(const QJsonValue &value);

    // Number of GETs in flight (for tests and diagnostics).
    int inflightCount() const { return int(m_inflight.size()); }

    struct SharedJob; // one GET in flight, awaited by every caller that shares it

private:
    struct Prepared
    {
        QNetworkRequest request;
        QByteArray method;
        std::optional<QByteArray> body;
    };

    QCoro::Task<void> authorize(QNetworkRequest &request);
    QNetworkRequest makeRequest(const QUrl &url, std::chrono::milliseconds timeout) const;
    QCoro::Task<QByteArray> perform(Prepared prepared, CancelToken cancel);
    static QCoro::Task<void> runShared(QPointer<APIClient> self, QString key, std::shared_ptr<SharedJob> job,
                                       Prepared prepared);

    QUrl m_baseURL;
    QString m_apiKey;
    QPointer<QNetworkAccessManager> m_session;
    TokenProvider m_tokenProvider;
    Clock *m_clock;
    std::unordered_map<QString, std::shared_ptr<SharedJob>> m_inflight;
    std::chrono::milliseconds m_requestTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds m_uploadTimeout = std::chrono::seconds(30);
    qint64 m_maxReplyBytes = kDefaultMaxReplyBytes;
};
