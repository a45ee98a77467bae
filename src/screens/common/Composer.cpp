/*
 * Keeps a text field's content, its error and its sending flag, and keeps the text in step with
 * the mention model. send() passes the trimmed text to the screen's rule and settles the field by
 * the outcome. Changes reach the view through the one signal changed().
 */
#include "Composer.h"

#include "AppError.h"

Composer::Composer(Rules rules, QObject *parent) : QObject(parent), m_rules(std::move(rules)) {}

void Composer::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Stored before the model hears of it, so the handler in setMentions() finds equal texts and
    // does not announce the change again.
    m_text = text;
    if (m_mentions)
        m_mentions->setText(text);
    Q_EMIT changed();
}

void Composer::replaceText(const QString &text)
{
    m_text = text;
    if (m_mentions)
        m_mentions->setInitialText(text);
    Q_EMIT changed();
}

void Composer::reset()
{
    // Needs no signal of its own, as replaceText() emits even when the text was already empty.
    m_errorMessage.reset();
    replaceText(QString());
}

void Composer::setErrorMessage(std::optional<QString> error)
{
    m_errorMessage = std::move(error);
    Q_EMIT changed();
}

void Composer::setAllowed(bool allowed)
{
    if (allowed == m_isAllowed)
        return;
    m_isAllowed = allowed;
    Q_EMIT changed();
}

void Composer::setMentions(MentionAutocompleteModel *mentions)
{
    m_mentions = mentions;
    m_mentions->setParent(this);
    m_mentions->setInitialText(m_text);
    // A chosen suggestion rewrites the text in the suggestions' model.
    connect(m_mentions, &MentionAutocompleteModel::textChanged, this, [this] {
        if (m_mentions->text() == m_text)
            return;
        m_text = m_mentions->text();
        Q_EMIT changed();
    });
}

void Composer::setSending(bool sending)
{
    m_isSending = sending;
    Q_EMIT changed();
}

QCoro::Task<void> Composer::send()
{
    const QString typed = m_text;
    const QString body = m_rules.trim(typed);
    if (body.isEmpty() || m_isSending || !m_rules.send)
        co_return;
    const QPointer<Composer> self(this);
    m_errorMessage.reset();
    // Raised before the first await, so a second call meanwhile returns at the check above; its
    // signal also announces the cleared error.
    setSending(true);
    Outcome outcome = Outcome::Kept;
    std::optional<QString> error;
    try {
        auto sending = m_rules.send(body);
        outcome = co_await sending;
    } catch (...) {
        error = errorDescription(std::current_exception());
    }
    // The composer may have been destroyed during the await, so no member is touched before this
    // test.
    if (!self)
        co_return;
    if (error) {
        // The text stays for another try.
        m_errorMessage = error;
        setSending(false);
        co_return;
    }
    if (outcome == Outcome::Sent) {
        // If "Hi" was sent and the field now reads "Hi there", the whole new text stays under
        // keepsTextTypedWhileSending; otherwise the field is emptied.
        if (!m_rules.keepsTextTypedWhileSending || m_text == typed)
            setText(QString());
        if (m_rules.afterSent) {
            auto following = m_rules.afterSent();
            co_await following;
            if (!self)
                co_return;
        }
    }
    setSending(false);
}
