#pragma once

#include <QObject>
#include <QPointer>
#include <qcorotask.h>

// Keeps a screen model alive for the tasks the member started (a filter change, "Retry", the
// next page): once its view has gone the model is retired, and it deletes itself when the
// last of them has ended. The load the view's appearance started is the view's own: retiring
// ends it, unless a load of the member's has already taken its place.
class TaskKeeper
{
public:
    explicit TaskKeeper(QObject *owner) : m_owner(owner) {}

    void start(QCoro::Task<void> task);
    void retire();
    bool isRetired() const { return m_retired; }

    // The next generation of a load line, taken by the view's appearance.
    quint64 appear(quint64 &generation) { return m_appearanceGeneration = ++generation; }
    // Retires, first moving the line on when its current load is still the appearance's.
    void retire(quint64 &generation);

private:
    QCoro::Task<void> awaitTask(QCoro::Task<void> task);

    QPointer<QObject> m_owner;
    int m_running = 0;
    bool m_retired = false;
    quint64 m_appearanceGeneration = 0;
};
