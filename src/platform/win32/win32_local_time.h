/*
 * Gives the hour, minute and second of the system's local time, read afresh on each call.
 */
#pragma once

#include <windows.h>

#include "platform/ports/time_of_day_source.h"

namespace tavro {

class Win32LocalTime : public TimeOfDaySource {
public:
    LocalTime now() override {
        SYSTEMTIME time{};
        GetLocalTime(&time);
        return LocalTime{time.wHour, time.wMinute, time.wSecond};
    }
};

}  // namespace tavro
