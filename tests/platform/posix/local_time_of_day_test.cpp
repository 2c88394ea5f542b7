/*
 * Checks the local time source against the C library's own conversion of the current time.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/posix/local_time_of_day.h"

namespace tavro {
namespace {

TEST(LocalTimeOfDay, IsTheLocalWallClock) {
    LocalTimeOfDay source;
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Read after the reference, so the difference is zero or a little more; across midnight,
    // 23:59:59 followed by 00:00:00 gives 0 - 86399.
    const LocalTime now = source.now();
    const int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const int got = now.hour * 3600 + now.minute * 60 + now.second;
    // The two readings may straddle a second, or midnight.
    EXPECT_TRUE((got - expected <= 2 && got - expected >= 0) || got - expected < -86000)
        << got << " vs " << expected;
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.second, 59);
}

}  // namespace
}  // namespace tavro
