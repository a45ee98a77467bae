#pragma once

#include <QDateTime>
#include <QObject>

class Clock;

// The app's one "now" for texts that count up by themselves ("5 minutes ago"): it moves once
// a minute on the clock, so every such text on screen changes together and nothing re-fetches.
class LiveNow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)

public:
    static constexpr qint64 kTickMs = 60'000;

    explicit LiveNow(Clock *clock, QObject *parent = nullptr);
    ~LiveNow() override;

    QDateTime now() const { return m_now; }

Q_SIGNALS:
    void nowChanged();

private:
    void scheduleTick();

    Clock *m_clock;
    QDateTime m_now;
    quint64 m_tick = 0;
};
