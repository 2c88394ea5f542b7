#include "platform/posix/local_time_of_day.h"

#include <ctime>

namespace tavro {

LocalTime LocalTimeOfDay::now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    // A leap second reads as 60; the day has no such second for the rules built on it.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return LocalTime{local.tm_hour, local.tm_min, second};
}

}  // namespace tavro
