/*
 * Counts the tasks handed to start() and puts off deleting the owner until it has retired and no
 * counted task is running; work for the view is awaited without being counted.
 */
#include "TaskKeeper.h"

void TaskKeeper::start(QCoro::Task<void> task)
{
    ++m_running;
    awaitTask(std::move(task));
}

void TaskKeeper::startForView(QCoro::Task<void> task)
{
    hold(std::move(task));
}

void TaskKeeper::retire()
{
    if (m_retired)
        return;
    m_retired = true;
    if (m_running == 0 && m_owner)
        m_owner->deleteLater();
}

void TaskKeeper::retire(quint64 &generation)
{
    if (m_retired)
        return;
    if (generation == m_appearanceGeneration)
        ++generation;
    retire();
}

QCoro::Task<void> TaskKeeper::awaitTask(QCoro::Task<void> task)
{
    // The keeper is a member of its owner: alive exactly while the owner is.
    const QPointer<QObject> owner = m_owner;
    co_await task;
    // The owner is tested first because m_running goes with it. With two tasks running, the first
    // to end leaves 1 and deletes nothing.
    if (owner && --m_running == 0 && m_retired)
        owner->deleteLater();
}

QCoro::Task<void> TaskKeeper::hold(QCoro::Task<void> task)
{
    co_await task;
}
