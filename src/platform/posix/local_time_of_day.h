#pragma once

#include "platform/ports/time_of_day_source.h"

namespace tavro {

// The wall-clock time in the user's time zone.
class LocalTimeOfDay : public TimeOfDaySource {
public:
    LocalTime now() override;
};

}  // namespace tavro
