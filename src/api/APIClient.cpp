/*
 * Sends the API's HTTP requests as coroutines and turns each reply into body bytes or a thrown
 * error. getBytes and sendBytes both build a Prepared request, let authorize add the bearer token
 * when asked, and hand it to perform, which runs the transfer and the retry. A GET gets there
 * through runShared and a SharedJob kept in m_inflight, so callers with the same key wait for one
 * transfer; other methods await perform directly. The client may be deleted during a wait, so the
 * coroutines hold a QPointer to it and test it before they touch members again.
 */
#include "APIClient.h"

#include "ApiLogging.h"
#include "NetworkAwait.h"
#include "OneShotBody.h"
#include "ReplyBody.h"

#include <QCryptographicHash>
#include <QNetworkReply>
#include <cmath>

// The result of one shared GET. runShared stores bytes or error and then calls finish; callers
// read them only once done is true. The map, runShared and each waiting getBytes hold it by
// shared_ptr, so it can outlive the client.
struct APIClient::SharedJob
{
    bool done = false;
    QByteArray bytes;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish()
    {
        done = true;
        // A resumed coroutine runs at once, inside the loop below. The list is moved out first so
        // that a handle added meanwhile cannot invalidate the iteration, and done is already true
        // so that a new wait does not suspend.
        auto ws = std::move(waiters);
        waiters.clear();
        for (auto h : ws)
            h.resume();
    }
};

namespace {

// Suspends a getBytes call until its job is done. It yields no value: the caller reads error and
// bytes from the job.
struct JobAwaiter
{
    std::shared_ptr<APIClient::SharedJob> job;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const {}
};

constexpr qint64 kDefaultRetryAfterMs = 60'000;
constexpr qint64 kMaxRetryAfterMs = 120'000;

// How long to wait before the one retry after a 429.
qint64 retryWaitMs(std::optional<double> retryAfter)
{
    if (!retryAfter)
        return kDefaultRetryAfterMs;
    const double s = *retryAfter;
    // NaN has to be caught here: it fails every comparison below and would reach the integer cast.
    if (std::isnan(s) || s <= 0)
        return 0;
    // Compared as a double, before the cast, so a huge or infinite value is capped instead of
    // overflowing qint64. A value of 500 gives 120000.
    if (s * 1000.0 >= double(kMaxRetryAfterMs))
        return kMaxRetryAfterMs;
    // Rounded up so that the retry is not early: 1.2345 s becomes 1235 ms.
    return qint64(std::ceil(s * 1000.0));
}

// Deletes the reply later, unless its manager already did.
struct ReplyHolder
{
    QPointer<QNetworkReply> reply;
    explicit ReplyHolder(QNetworkReply *r) : reply(r) {}
    ~ReplyHolder()
    {
        if (reply)
            reply->deleteLater();
    }
    ReplyHolder(const ReplyHolder &) = delete;
    ReplyHolder &operator=(const ReplyHolder &) = delete;
};

} // namespace

// The job may already be done, for instance when perform throws before its first suspension.
// finish has then emptied the list, so a handle queued now would never be resumed.
bool JobAwaiter::await_ready() const noexcept
{
    return job->done;
}
void JobAwaiter::await_suspend(std::coroutine_handle<> h)
{
    job->waiters.push_back(h);
}

// A null clock selects the system clock. A clock passed in is not owned and must outlive the
// client and any retry wait still running. The session is held by a QPointer, so it may be deleted
// first; requests then end with CancelledError.
APIClient::APIClient(QUrl baseURL, QString apiKey, QNetworkAccessManager *session,
                     TokenProvider tokenProvider, Clock *clock, QObject *parent)
    : QObject(parent), m_baseURL(std::move(baseURL)), m_apiKey(std::move(apiKey)), m_session(session),
      m_tokenProvider(std::move(tokenProvider)), m_clock(clock ? clock : SystemClock::instance())
{}

APIClient::~APIClient() = default;

QByteArray APIClient::encodeQuery(const QueryItems &query)
{
    QByteArray out;
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        if (!out.isEmpty())
            out.append('&');
        // The separators are added after encoding, so one inside a name or value cannot split a
        // pair: "a b" with the value "1&2" gives "a%20b=1%262".
        out.append(QUrl::toPercentEncoding(it.key())).append('=').append(QUrl::toPercentEncoding(it.value()));
    }
    return out;
}

QUrl APIClient::makeURL(const QString &path, const QueryItems &query) const
{
    QUrl url = m_baseURL;
    // The path is appended as path text: "?" or "#" inside it stay part of the path.
    url.setPath(m_baseURL.path(QUrl::FullyDecoded) + path, QUrl::DecodedMode);
    // A base URL without a scheme counts as relative and is refused here.
    if (!url.isValid() || url.isRelative())
        throw APIError::invalidURL(path);
    // The text is already encoded. StrictMode keeps "%26" as it is, and malformed text makes the
    // URL invalid for the check below. The null string in the other branch also removes a query
    // that came with the base URL.
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(encodeQuery(query)), QUrl::StrictMode);
    else
        url.setQuery(QString());
    url.setFragment(QString());
    if (!url.isValid())
        throw APIError::invalidURL(path);
    if (query.isEmpty())
        url.setQuery(QString()); // no "?" at all
    return url;
}

QByteArray APIClient::toJsonBytes(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar body: serialise it inside a list and strip the brackets.
    QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // QJsonDocument takes only an object or an array at the top, so 5 is written as "[5]" and cut
    // to "5".
    return list.mid(1, list.size() - 2);
}

QNetworkRequest APIClient::makeRequest(const QUrl &url, std::chrono::milliseconds timeout) const
{
    QNetworkRequest request(url);
    // Qt aborts the transfer when no bytes move for this long; perform reports that abort as a
    // time-out.
    request.setTransferTimeout(int(timeout.count()));
    // The key and the token never follow a redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setRawHeader("X-Api-Key", m_apiKey.toUtf8());
    return request;
}

// The request is a reference held across a suspension. It stays valid because it lives in the
// frame of the caller, which awaits this coroutine.
QCoro::Task<void> APIClient::authorize(QNetworkRequest &request)
{
    if (!m_tokenProvider)
        throw APIError::unauthorized();
    QPointer<APIClient> self(this);
    // A local copy keeps the function and its captures alive if the client is deleted while the
    // token is being fetched.
    TokenProvider provider = m_tokenProvider;
    QString token = co_await provider();
    if (!self)
        throw CancelledError();
    // Trimming comes first, so a trailing newline is dropped and only a line break inside the
    // token is refused. Such a break would end the header line early.
    token = token.trimmed();
    if (token.isEmpty() || token.contains(QLatin1Char('\r')) || token.contains(QLatin1Char('\n')))
        throw APIError::invalidToken();
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
}

QCoro::Task<QByteArray> APIClient::getBytes(QString path, QueryItems query, bool authenticated)
{
    QPointer<APIClient> self(this);
    const QUrl url = makeURL(path, query);
    Prepared prepared{makeRequest(url, m_requestTimeout), "GET", std::nullopt};
    if (authenticated) {
        co_await authorize(prepared.request);
        if (!self)
            throw CancelledError();
    }

    // Requests share only when they would carry the same credentials.
    QString key = url.toString(QUrl::FullyEncoded);
    // The token goes into the key as a hash, so the map does not hold it in clear, and a renewed
    // token starts a new request. The newline cannot occur in an encoded URL, so it separates the
    // two parts without doubt.
    const QByteArray auth = prepared.request.rawHeader("Authorization");
    if (!auth.isEmpty())
        key += QLatin1Char('\n') +
               QString::fromLatin1(QCryptographicHash::hash(auth, QCryptographicHash::Sha256).toHex());

    std::shared_ptr<SharedJob> job;
    if (auto it = m_inflight.find(key); it != m_inflight.end()) {
        job = it->second;
    } else {
        // The job enters the map before runShared starts, because that coroutine runs at once and
        // may finish before it returns. Added afterwards, a finished job would stay in the map and
        // answer later GETs with its old result.
        job = std::make_shared<SharedJob>();
        m_inflight.emplace(key, job);
        runShared(self, key, job, std::move(prepared));
    }
    JobAwaiter awaiter{job};
    co_await awaiter;
    if (job->error)
        std::rethrow_exception(job->error);
    // A copy: QCoro moves from any non-const lvalue given to co_return, and every caller
    // that shares this job reads the same bytes.
    co_return QByteArray(job->bytes);
}

// Static, with its arguments by value, so it can still complete the job after the client or the
// caller that started it is gone.
QCoro::Task<void> APIClient::runShared(QPointer<APIClient> self, QString key, std::shared_ptr<SharedJob> job,
                                       Prepared prepared)
{
    try {
        job->bytes = co_await self->perform(std::move(prepared), CancelToken());
    } catch (...) {
        // Everything is caught, because finish must be reached or the waiters would stay
        // suspended.
        job->error = std::current_exception();
    }
    // The entry goes before finish resumes the waiters: one that asks for the same URL again then
    // starts a new request instead of joining the ended one.
    if (self) {
        auto it = self->m_inflight.find(key);
        if (it != self->m_inflight.end() && it->second == job)
            self->m_inflight.erase(it);
    }
    job->finish();
}

QCoro::Task<QByteArray> APIClient::sendBytes(QByteArray method, QString path, QueryItems query,
                                             std::optional<QByteArray> body, QByteArray contentType,
                                             bool authenticated, CancelToken cancel,
                                             std::chrono::milliseconds timeout)
{
    QPointer<APIClient> self(this);
    const QUrl url = makeURL(path, query);
    Prepared prepared{makeRequest(url, timeout), std::move(method), std::move(body)};
    if (!contentType.isEmpty())
        prepared.request.setRawHeader("Content-Type", contentType);
    if (authenticated) {
        co_await authorize(prepared.request);
        if (!self)
            throw CancelledError();
    }
    // A cancel that came while the token was being fetched stops here, before anything is sent.
    if (cancel.isCancelled())
        throw CancelledError();
    co_return co_await perform(std::move(prepared), cancel);
}

QCoro::Task<QByteArray> APIClient::perform(Prepared prepared, CancelToken cancel)
{
    QPointer<APIClient> self(this);
    for (int attempt = 0;; ++attempt) {
        // Tested on each pass, since the client or the session may have gone during the wait
        // before the retry.
        if (!self || !m_session)
            throw CancelledError();
        QNetworkReply *reply = nullptr;
        if (prepared.method == "GET") {
            reply = m_session->sendCustomRequest(prepared.request, prepared.method);
        } else {
            // Anything but a GET may change something on the site: never sent twice.
            auto *body = new OneShotBody(prepared.body.value_or(QByteArray()));
            reply = m_session->sendCustomRequest(prepared.request, prepared.method, body);
            // The reply reads the body during the transfer, so it owns it and deletes it.
            // prepared.body is only copied and stays whole for a second attempt.
            body->setParent(reply);
        }
        ReplyHolder holder(reply);
        ReplyBody received(reply, m_maxReplyBytes);
        const int cancelId = cancel.onCancel([guard = holder.reply] {
            if (guard)
                guard->abort();
        });
        ReplyFinished finished{reply};
        co_await finished;
        cancel.removeCallback(cancelId);
        // Tested before the reply's error, because a cancel aborts the reply and would otherwise
        // be reported as a time-out below.
        if (cancel.isCancelled() || !self)
            throw CancelledError();
        if (!holder.reply) // the session went away under us
            throw TransportError(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
        received.take();
        // Tested before the error codes, so a reply cut off at the limit is reported as too large
        // and not as a failed transfer.
        if (received.tooLarge())
            throw APIError::replyTooLarge();

        // Nothing else here aborted the reply, so Qt's transfer timer did.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            throw TransportError(QNetworkReply::TimeoutError, QStringLiteral("The request timed out."));
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A body that would have to be sent again: after a closed connection (no status), or
        // to follow a 307 or 308 (which then fails with its status below).
        if (reply->error() == QNetworkReply::ContentReSendError && !statusAttr.isValid())
            throw TransportError(reply->error(),
                                 QStringLiteral("The connection closed before the site replied."));
        // Qt also sets an error for statuses such as 404. Those have a status and go on to
        // validate; an error without one is a transport failure.
        if (isTransportFailure(reply->error()) ||
            (!statusAttr.isValid() && reply->error() != QNetworkReply::NoError))
            throw TransportError(reply->error(), reply->errorString());
        if (!statusAttr.isValid())
            throw APIError::invalidResponse();
        const int status = statusAttr.toInt();
        const QByteArray retryAfter =
            reply->hasRawHeader("Retry-After") ? reply->rawHeader("Retry-After") : QByteArray();

        // Only the first attempt loops. A second 429 falls through to validate, which throws it as
        // RateLimited.
        if (status == 429 && attempt == 0) {
            const auto wait = APIError::parseRetryAfter(retryAfter, m_clock->now());
            const qint64 waitMs = retryWaitMs(wait);
            qCDebug(lcApi, "%s %s: too many requests, sent again in %lld ms", prepared.method.constData(),
                    qPrintable(prepared.request.url().path()), static_cast<long long>(waitMs));
            Clock *clock = m_clock;
            co_await clock->sleep(std::chrono::milliseconds(waitMs), cancel);
            continue;
        }
        APIError::validate(status, retryAfter, m_clock->now());
        co_return std::move(received).bytes();
    }
}
