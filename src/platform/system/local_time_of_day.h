#pragma once

#include "platform/time_of_day.h"

namespace tavro {

// The wall-clock time in the user's time zone.
class LocalTimeOfDay : public TimeOfDaySource {
public:
    LocalTime now() override;
};

}  // namespace tavro
