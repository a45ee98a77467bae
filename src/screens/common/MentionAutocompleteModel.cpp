/*
 * Suggests users while a mention is typed and completes the chosen one. setText finds the token
 * after the last "@" and starts a delayed search, whose answer fills the suggestions; choose()
 * then writes the handle into the text. Each change of text raises m_generation and cancels the
 * previous token, so an answer to an older text is dropped.
 */
#include "MentionAutocompleteModel.h"

#include "APIClient.h"
#include "AppError.h"
#include "Clock.h"
#include "Graphemes.h"
#include "MediaURL.h"
#include "ScreensLogging.h"

using namespace std::chrono_literals;

namespace {
// Each further change within this time cancels the wait, so quick typing sends one request, not
// one per letter.
constexpr auto kSearchDebounce = 300ms;
}

MentionAutocompleteModel::MentionAutocompleteModel(APIClient *client, Clock *clock, QUrl siteBaseURL,
                                                   QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock), m_siteBaseURL(std::move(siteBaseURL))
{}

MentionAutocompleteModel::~MentionAutocompleteModel()
{
    // Ends a search that is still waiting out its delay.
    m_searchToken.cancel();
}

qsizetype MentionAutocompleteModel::lastMentionSign(QStringView text)
{
    // Cheap refusal first: most texts hold no "@" at all.
    if (!text.contains(u'@'))
        return -1;
    qsizetype found = -1;
    qsizetype pos = 0;
    // Walks whole characters, so an "@" joined with a combining mark is not a mention sign. The
    // position counts UTF-16 units, as mid() and left() expect: "hi @bob" gives 3.
    for (QStringView character : Graphemes::characters(text)) {
        if (character == u"@")
            found = pos;
        pos += character.size();
    }
    return found;
}

std::optional<QString> MentionAutocompleteModel::mentionToken(QStringView text)
{
    const qsizetype at = lastMentionSign(text);
    if (at < 0)
        return std::nullopt;
    const QStringView token = text.mid(at + 1);
    // "hi @bo" yields "bo"; a bare "@" or a blank after the name yields nothing.
    if (token.isEmpty() || token.contains(u' '))
        return std::nullopt;
    return token.toString();
}

std::optional<QString> MentionAutocompleteModel::completingMention(const QString &text, const QString &handle)
{
    const qsizetype at = lastMentionSign(text);
    if (at < 0)
        return std::nullopt;
    // "hi @bo" with the handle "bob" becomes "hi @bob ". The closing blank also ends the token, so
    // the completed text starts no new search.
    return text.left(at) + u'@' + handle + u' ';
}

void MentionAutocompleteModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Whatever was asked for an earlier text no longer applies.
    ++m_generation;
    m_searchToken.cancel();
    // While a token exists the earlier suggestions stay visible until the new answer replaces
    // them.
    if (const std::optional<QString> token = mentionToken(m_text)) {
        m_searchToken = CancelToken::create();
        m_tasks.start(search(*token, m_generation, m_searchToken));
    } else if (m_isVisible) {
        m_isVisible = false;
        Q_EMIT suggestionsChanged();
    }
    Q_EMIT textChanged();
}

void MentionAutocompleteModel::setInitialText(const QString &text)
{
    // Sets the text without searching, so text filled in beforehand does not open the list.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QCoro::Task<void> MentionAutocompleteModel::search(QString token, quint64 generation, CancelToken cancel)
{
    const QPointer<MentionAutocompleteModel> self(this);
    // Tests self first, because m_generation must not be read once the model is gone.
    const auto stale = [&] { return !self || generation != m_generation; };
    try {
        co_await m_clock->sleep(kSearchDebounce, cancel);
    } catch (const CancelledError &) {
        co_return;
    }
    if (stale() || cancel.isCancelled() || !m_client)
        co_return;
    QueryItems query;
    query.insert(QStringLiteral("q"), token);
    try {
        auto request =
            m_client->get<MentionSearchResponse>(QStringLiteral("vazavar/mention-search.php"), query, true);
        const MentionSearchResponse response = co_await request;
        // The cancel token covers only the delay; a request already sent runs on, and this check
        // discards its late answer.
        if (stale())
            co_return;
        const QList<MentionSuggestion> first = response.users.mid(0, kMaxSuggestions);
        setSuggestions(first, !first.isEmpty());
    } catch (...) {
        if (stale())
            co_return;
        qCDebug(lcScreens, "Mention search failed: %s",
                qPrintable(errorDescription(std::current_exception())));
        // A failed search just closes the list; the error goes to the debug log.
        setSuggestions({}, false);
    }
}

void MentionAutocompleteModel::setSuggestions(QList<MentionSuggestion> suggestions, bool visible)
{
    m_suggestions = std::move(suggestions);
    m_isVisible = visible;
    Q_EMIT suggestionsChanged();
}

void MentionAutocompleteModel::choose(int row)
{
    if (row < 0 || row >= m_suggestions.size())
        return;
    // Copied, as the suggestions are cleared further down.
    const QString handle = m_suggestions.at(row).handle;
    const std::optional<QString> completed = completingMention(m_text, handle);
    if (!completed)
        return;
    setText(*completed);
    Q_EMIT inserted(handle);
    setSuggestions({}, false);
}

QList<MentionSuggestionRow> MentionAutocompleteModel::suggestionRows() const
{
    QList<MentionSuggestionRow> rows;
    for (const MentionSuggestion &s : m_suggestions) {
        // Users without a picture get an empty URL, and those without a display name show their
        // handle.
        const std::optional<QUrl> avatar = s.photoUrl ? mediaURL(*s.photoUrl, m_siteBaseURL) : std::nullopt;
        rows.append({.uid = s.uid,
                     .handle = s.handle,
                     .name = s.displayName.value_or(s.handle),
                     .avatar = avatar.value_or(QUrl())});
    }
    return rows;
}
