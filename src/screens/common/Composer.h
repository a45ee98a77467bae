#pragma once

#include "MentionAutocompleteModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcorotask.h>

// The text a member writes under a screen (a comment, a reply, a message) and its send: the
// trimmed text goes out once at a time, a send that went through empties the field, one that
// failed keeps it and shows why. What a send does, and what follows it, is the owning screen's:
// it hands them in with the composer's `Rules`. The composer is the screen's child, so a send
// that ends after the screen has gone applies nothing.
class Composer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen model")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    // Something is left once the text is trimmed: the send arrow shows in colour.
    Q_PROPERTY(bool hasSendableText READ hasSendableText NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)
    // Empty while there is none.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    // The mention suggestions over the field; null where the screen offers none.
    Q_PROPERTY(MentionAutocompleteModel *mentions READ mentions CONSTANT)
public:
    // How a send ended when it did not throw. A throw is a failure: its description becomes
    // the error, and the text stays.
    enum class Outcome {
        Sent, // the text empties, then `afterSent` runs while the composer still shows it sending
        Kept, // nothing changes: a failure the screen reports its own way, or an answer that no
              // longer belongs to what the screen shows
    };
    using Trim = QString (*)(const QString &);

    struct Rules
    {
        // What of the typed text is sent; nothing left means nothing to send.
        Trim trim = &trimWhitespace;
        // Text typed while a send ran stays after it; otherwise a sent text empties the field.
        bool keepsTextTypedWhileSending = false;
        // The screen's send of the trimmed text; required.
        std::function<QCoro::Task<Outcome>(QString)> send;
        // What follows a send that went through (a reload); may be empty.
        std::function<QCoro::Task<void>()> afterSent;
    };

    explicit Composer(Rules rules, QObject *parent = nullptr);

    // Every kind of white space, line breaks included.
    static QString trimWhitespace(const QString &text) { return text.trimmed(); }

    QString text() const { return m_text; }
    // The member's typing: a mention at the end of the text looks for suggestions.
    void setText(const QString &text);
    // The screen's own change of the text, without looking for a mention.
    void replaceText(const QString &text);
    // An empty field without an error, as for another item shown.
    void reset();

    bool hasSendableText() const { return !m_rules.trim(m_text).isEmpty(); }
    bool canSend() const { return m_isAllowed && !m_isSending && hasSendableText(); }
    bool isSending() const { return m_isSending; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    // The screen's other actions (an edit of a sent text) report under the field too.
    void setErrorMessage(std::optional<QString> error);
    // A screen may forbid sending for a while (a member who blocked the writer).
    void setAllowed(bool allowed);

    // Takes the mention suggestions over; their text and the composer's stay the same.
    void setMentions(MentionAutocompleteModel *mentions);
    MentionAutocompleteModel *mentions() const { return m_mentions; }

    // Sends the trimmed text, unless there is none or a send is running. The screen's own
    // conditions (signed in, allowed) are its to check before.
    QCoro::Task<void> send();

Q_SIGNALS:
    void changed();

private:
    void setSending(bool sending);
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    Rules m_rules;
    QString m_text;
    bool m_isSending = false;
    bool m_isAllowed = true;
    std::optional<QString> m_errorMessage;
    MentionAutocompleteModel *m_mentions = nullptr;
};
