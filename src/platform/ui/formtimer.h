#pragma once

#include <QObject>
#include <QTimer>

// A window timer: an interval in milliseconds and an on/off state that can be read. While on it
// raises Timer every interval; switching it on, or changing the interval while on, starts a fresh
// interval. Precise timing keeps short intervals (15 ms, 25 ms) at their period.
class FormTimer : public QObject {
    Q_OBJECT
public:
    explicit FormTimer(int interval = 0, QObject* parent = nullptr);

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);

signals:
    void Timer();

private:
    QTimer timer_;
    int interval_;
};
