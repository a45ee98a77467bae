#pragma once

#include "AppError.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <qcorotask.h>

// What the page of one record (a band, a guest) shows of its loading, and the generations that
// tell its loads apart. The record on screen stays while the next one loads; the page starts out
// loading.
class DetailLoadState
{
public:
    // `changed` runs whenever a load's state lands. The state is a member of `owner`: a load
    // finds it gone when `owner` is.
    DetailLoadState(QObject *owner, std::function<void()> changed)
        : m_owner(owner), m_changed(std::move(changed))
    {}

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    // A new load, superseding the earlier ones: its generation.
    quint64 start() { return ++m_generation; }
    // Whether the load of `generation` is still the latest.
    bool isCurrent(quint64 generation) const { return generation == m_generation; }

    // One load: loading with no error while it runs; `request()`'s reply goes to `apply` with
    // the flag already down, a failure becomes the error message. Once `isWanted()` turns false,
    // or the owner has gone, it applies nothing more, flags included; a cancelled load ends
    // there, leaving the state as it is. `isWanted` and `apply` run only while the owner lives.
    template <typename Wanted, typename Request, typename Apply>
    QCoro::Task<void> run(Wanted isWanted, Request request, Apply apply)
    {
        const QPointer<QObject> owner = m_owner;
        const auto stale = [&] { return !owner || !isWanted(); };
        m_isLoading = true;
        m_errorMessage.reset();
        m_changed();
        try {
            auto pending = request();
            auto reply = co_await pending;
            if (stale())
                co_return;
            m_isLoading = false;
            apply(std::move(reply));
        } catch (const CancelledError &) {
            co_return;
        } catch (...) {
            if (stale())
                co_return;
            m_isLoading = false;
            m_errorMessage = errorDescription(std::current_exception());
        }
        if (owner)
            m_changed();
    }

private:
    QObject *m_owner;
    std::function<void()> m_changed;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    quint64 m_generation = 0;
};
