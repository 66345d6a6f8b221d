#pragma once

#include "base/clock.h"

// A clock that stands still until a test moves it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(double now = 46000.5) : now_(now) {}
    double Now() const override { return now_; }
    void Set(double now) { now_ = now; }

private:
    double now_;
};
