#pragma once

#include <QObject>
#include <QPointer>
#include <qcorotask.h>

// Keeps a screen model alive for the tasks the member started (a filter change, "Retry", the
// next page): once its view has gone the model is retired, and it deletes itself when the
// last of them has ended.
class TaskKeeper
{
public:
    explicit TaskKeeper(QObject *owner) : m_owner(owner) {}

    void start(QCoro::Task<void> task);
    void retire();
    bool isRetired() const { return m_retired; }

private:
    QCoro::Task<void> awaitTask(QCoro::Task<void> task);

    QPointer<QObject> m_owner;
    int m_running = 0;
    bool m_retired = false;
};
