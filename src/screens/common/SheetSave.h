#pragma once

#include "AppError.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcorotask.h>

// The save of a sheet's model: whether one is running, what the last one failed with, and the
// sheet's going. A save runs to its end even when the sheet has gone, then deletes the model; a
// model with no save running goes as soon as its sheet does.
class SheetSave
{
public:
    // `changed` runs whenever the flag or the error changes. The save is a member of `owner`.
    SheetSave(QObject *owner, std::function<void()> changed) : m_owner(owner), m_changed(std::move(changed))
    {}

    bool isRunning() const { return m_isRunning; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    // The sheet is gone: the owner is deleted now, or once a running save has ended.
    void retire()
    {
        if (m_retired)
            return;
        m_retired = true;
        if (!m_isRunning)
            m_owner->deleteLater();
    }

    // Runs `send()` with the flag up and the error cleared; what it throws becomes the error
    // message. `send()` reports what it saved itself, and stops once the owner has gone.
    template <typename Send> QCoro::Task<void> run(Send send)
    {
        const QPointer<QObject> owner = m_owner;
        m_isRunning = true;
        m_errorMessage.reset();
        m_changed();
        try {
            auto pending = send();
            co_await pending;
        } catch (...) {
            if (!owner)
                co_return;
            m_errorMessage = errorDescription(std::current_exception());
        }
        if (!owner)
            co_return;
        m_isRunning = false;
        m_changed();
        if (m_retired)
            owner->deleteLater();
    }

private:
    QObject *m_owner;
    std::function<void()> m_changed;
    bool m_isRunning = false;
    std::optional<QString> m_errorMessage;
    bool m_retired = false;
};
