#pragma once

#include <QObject>
#include <QPointer>
#include <qcorotask.h>

// Every task a screen model sets off and does not await itself is started here, so that each
// call site shows it is started and kept until it ends.
//
// A model that retires through its keeper is kept alive for the tasks the member started (a
// filter change, "Retry", the next page): once its view has gone the model is retired, and it
// deletes itself when the last of them has ended. Work for the view alone (its own loads, the
// timer that clears a message it shows) keeps nothing alive: retiring ends a load of the view's,
// unless a load of the member's has already taken its place. In a model deleted with its view, or
// one that deletes itself when it retires, the keeper only counts, and every task is started
// with start(): the tasks' own guards stop them once the model has gone.
class TaskKeeper
{
public:
    explicit TaskKeeper(QObject *owner) : m_owner(owner) {}

    // A task the member started: a retired model lives until it has ended.
    void start(QCoro::Task<void> task);
    // Work for the view alone, which a retired model does not wait for.
    void startForView(QCoro::Task<void> task);
    void retire();
    bool isRetired() const { return m_retired; }

    // The next generation of a load line, taken by the view's appearance.
    quint64 appear(quint64 &generation) { return m_appearanceGeneration = ++generation; }
    // Retires, first moving the line on when its current load is still the appearance's.
    void retire(quint64 &generation);

private:
    QCoro::Task<void> awaitTask(QCoro::Task<void> task);
    static QCoro::Task<void> hold(QCoro::Task<void> task);

    QPointer<QObject> m_owner;
    int m_running = 0;
    bool m_retired = false;
    quint64 m_appearanceGeneration = 0;
};
