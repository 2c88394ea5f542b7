#pragma once

namespace tavro {

struct LocalTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

// The local wall-clock time of day.
class TimeOfDaySource {
public:
    virtual ~TimeOfDaySource() = default;
    virtual LocalTime now() = 0;
};

}  // namespace tavro
