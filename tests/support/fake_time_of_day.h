#pragma once

#include "platform/ports/time_of_day_source.h"

namespace tavro::testing {

// A wall clock that shows whatever time the test sets.
class FakeTimeOfDay : public TimeOfDaySource {
public:
    FakeTimeOfDay(int hour = 12, int minute = 0, int second = 0) { set(hour, minute, second); }

    LocalTime now() override { return time_; }
    void set(int hour, int minute, int second = 0) { time_ = LocalTime{hour, minute, second}; }

private:
    LocalTime time_;
};

}  // namespace tavro::testing
