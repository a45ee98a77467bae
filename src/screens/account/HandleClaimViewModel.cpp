/*
 * Checks a handle while it is typed and claims it on request. Each edit drops the last verdict,
 * and a text that passes the local rules is sent for checking after half a second without a
 * change. m_generation ties a check to the text it was started for, so a late reply for older text
 * is ignored. status() works out what to show from these fields, and claim() runs the sending
 * through m_save, which receives a refusal as a thrown RefusedError.
 */
#include "HandleClaimViewModel.h"

#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "GenericOKResponse.h"
#include "Graphemes.h"
#include "RefusedError.h"
#include "SaveHandleRequest.h"
#include "ScreensLogging.h"
#include "TopicsResponse.h"

#include <unicode/uchar.h>

using namespace std::chrono_literals;

namespace {
constexpr auto kCheckDebounce = 500ms;

// Judges a visible character by its first code point only, so a letter followed by a combining
// accent passes as that letter. An empty view yields 0, which is refused.
bool isHandleCharacter(QStringView character)
{
    const char32_t first = character.toUcs4().value(0);
    return first == U'_' || u_hasBinaryProperty(UChar32(first), UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}
} // namespace

HandleClaimViewModel::HandleClaimViewModel(APIClient *client, Clock *clock, QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock)
{}

HandleClaimViewModel::~HandleClaimViewModel()
{
    m_checkToken.cancel();
}

bool HandleClaimViewModel::isValidHandle(QStringView text)
{
    // Counts visible characters, not UTF-16 units, so a letter stored as two units counts once.
    // "ab_1" passes with 4; "abc" is too short.
    const QList<QStringView> characters = Graphemes::characters(text);
    return characters.size() >= 4 && characters.size() <= 20 &&
           std::all_of(characters.begin(), characters.end(), isHandleCharacter);
}

void HandleClaimViewModel::setHandle(const QString &handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    m_isAvailable.reset();
    m_isChecking = false;
    // Raised for invalid text too, so that a reply still on its way for the previous text cannot
    // set a verdict on this one.
    ++m_generation;
    m_checkToken.cancel();
    if (isValidHandle()) {
        m_checkToken = CancelToken::create();
        m_tasks.start(check(m_handle, m_generation, m_checkToken));
    }
    Q_EMIT handleChanged();
    Q_EMIT stateChanged();
}

QCoro::Task<void> HandleClaimViewModel::check(QString handle, quint64 generation, CancelToken cancel)
{
    const QPointer<HandleClaimViewModel> self(this);
    // Tests self first, because m_generation may be read only while the model exists.
    const auto stale = [&] { return !self || generation != m_generation; };
    try {
        co_await m_clock->sleep(kCheckDebounce, cancel);
    } catch (const CancelledError &) {
        co_return;
    }
    if (stale() || cancel.isCancelled() || !m_client)
        co_return;
    m_isChecking = true;
    Q_EMIT stateChanged();
    QueryItems query;
    query.insert(QStringLiteral("handle"), handle);
    try {
        auto request =
            m_client->get<HandleCheckResponse>(QStringLiteral("vazavar/check-handle.php"), query, true);
        const HandleCheckResponse response = co_await request;
        // Leaves m_isChecking alone: setHandle() has already lowered it, and a newer check may
        // have raised it again.
        if (stale())
            co_return;
        m_isAvailable = response.available;
    } catch (...) {
        if (stale())
            co_return;
        qCDebug(lcScreens, "Handle check failed: %s", qPrintable(errorDescription(std::current_exception())));
        // A failed check leaves no verdict, so the status falls back to NoStatus instead of
        // claiming the handle is taken.
        m_isAvailable.reset();
    }
    m_isChecking = false;
    Q_EMIT stateChanged();
}

HandleClaimViewModel::Status HandleClaimViewModel::status() const
{
    if (m_handle.isEmpty())
        return NoStatus;
    if (!isValidHandle())
        return Invalid;
    if (m_isChecking)
        return Checking;
    // Also the state of a valid handle during the half second before its check starts.
    if (!m_isAvailable)
        return NoStatus;
    return *m_isAvailable ? Available : Taken;
}

QString HandleClaimViewModel::statusText() const
{
    switch (status()) {
    case NoStatus:
        return {};
    case Invalid:
        return QStringLiteral("4-20 characters, letters/numbers/underscore");
    case Checking:
        return QStringLiteral("Checking...");
    case Available:
        return QStringLiteral("Available!");
    case Taken:
        return QStringLiteral("Already taken");
    }
    return {};
}

void HandleClaimViewModel::claim()
{
    if (!canClaim())
        return;
    m_tasks.start(m_save.run([this, handle = m_handle] { return sendClaim(handle); }));
}

QCoro::Task<void> HandleClaimViewModel::sendClaim(QString handle)
{
    const QPointer<HandleClaimViewModel> self(this);
    if (!m_client)
        throw CancelledError();
    // Named first: g++ 12 mishandles temporaries with members inside a co_await.
    auto request = m_client->post<GenericOKResponse>(QStringLiteral("vazavar/save-handle.php"),
                                                     SaveHandleRequest{handle}, true);
    const GenericOKResponse response = co_await request;
    if (!self)
        co_return;
    if (response.failed())
        throw RefusedError(response.error);
    // The handle sent is the one claimed, whatever the field holds by now.
    Q_EMIT claimed(handle);
    // Handlers of claimed can run inside the emit and delete this model, so it is tested again
    // before the next signal.
    if (!self)
        co_return;
    Q_EMIT dismissRequested();
}

void HandleClaimViewModel::retire()
{
    m_save.retire();
}
