/*
 * Moves a stored time forward through a clock callback that schedules its own successor.
 */
#include "LiveNow.h"

#include "Clock.h"

LiveNow::LiveNow(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock), m_now(clock->now())
{
    scheduleTick();
}

LiveNow::~LiveNow()
{
    // The pending callback captures this, so it must not outlive the object.
    m_clock->cancel(m_tick);
}

void LiveNow::scheduleTick()
{
    m_tick = m_clock->schedule(kTickMs, [this] {
        m_now = m_clock->now();
        scheduleTick();
        Q_EMIT nowChanged();
    });
}
