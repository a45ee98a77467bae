#pragma once

#include "CancelToken.h"
#include "MentionSuggestion.h"
#include "TaskKeeper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcorotask.h>

class APIClient;
class Clock;

// A suggestion of the mention panel; the name falls back to the handle.
struct MentionSuggestionRow
{
    Q_GADGET
    QML_VALUE_TYPE(mentionSuggestionRow)
    QML_UNCREATABLE("Made by the mention panel's model")
    Q_PROPERTY(QString uid MEMBER uid CONSTANT)
    Q_PROPERTY(QString handle MEMBER handle CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QUrl avatar MEMBER avatar CONSTANT)
public:
    QString uid;
    QString handle;
    QString name;
    QUrl avatar; // empty: the placeholder

    bool operator==(const MentionSuggestionRow &) const = default;
};

// Mention completion for a text editor: it watches the editor's text, and when the text ends
// in "@" and a partial handle, offers up to five members from "vazavar/mention-search.php"
// after a pause in typing; choosing one completes the mention in the text. The text lives
// here, so an embedding screen uses `text` as its editor's text. Only a search for the current
// text applies its answer.
class MentionAutocompleteModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Rows of {uid, handle, name, avatar}; the name falls back to the handle.
    Q_PROPERTY(QList<MentionSuggestionRow> suggestions READ suggestionRows NOTIFY suggestionsChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY suggestionsChanged)
public:
    static constexpr int kMaxSuggestions = 5;

    MentionAutocompleteModel(APIClient *client, Clock *clock, QUrl siteBaseURL, QObject *parent = nullptr);
    ~MentionAutocompleteModel() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Fills the editor without looking for a mention: only the member's own changes do.
    void setInitialText(const QString &text);
    const QList<MentionSuggestion> &suggestions() const { return m_suggestions; }
    // The panel shows only while it has members to offer.
    bool isVisible() const { return m_isVisible && !m_suggestions.isEmpty(); }

    // What follows the last "@" (a whole character, not the start of one), when that is not
    // empty and holds no space; other white space, line breaks included, belongs to it.
    static std::optional<QString> mentionToken(QStringView text);
    // `text` with its last mention completed as "@" + handle + " ".
    static std::optional<QString> completingMention(const QString &text, const QString &handle);

    // Completes the mention with the suggestion in `row`.
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void textChanged();
    void suggestionsChanged();
    // A mention was completed with this handle (without "@").
    void inserted(const QString &handle);

private:
    static qsizetype lastMentionSign(QStringView text);
    QCoro::Task<void> search(QString token, quint64 generation, CancelToken cancel);
    void setSuggestions(QList<MentionSuggestion> suggestions, bool visible);
    QList<MentionSuggestionRow> suggestionRows() const;

    QPointer<APIClient> m_client;
    Clock *m_clock;
    QUrl m_siteBaseURL;
    QString m_text;
    QList<MentionSuggestion> m_suggestions;
    bool m_isVisible = false;
    quint64 m_generation = 0;
    CancelToken m_searchToken;
    TaskKeeper m_tasks{this};
};
