/*
 * Runs the portable clock, sleeper, random source, password service and registry for real, with no
 * fakes in between. Each test builds its own objects. The two timing tests take steady_clock
 * readings around a call and check bounds rather than exact values, because a busy machine can
 * stretch any step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/portable/linux_password_service.h"
#include "platform/portable/linux_registry.h"
#include "platform/portable/process_random_source.h"
#include "platform/portable/steady_millisecond_clock.h"
#include "platform/portable/thread_sleeper.h"

namespace tavro {
namespace {

TEST(SteadyMillisecondClock, IsTheMonotonicClockInItsLow32Bits) {
    SteadyMillisecondClock clock;
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const std::uint32_t now = clock.nowMs();
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    // The cast keeps the value modulo 2^32, so a reading that passes 4294967295 goes on from 0.
    // With before at 4294967290, now at 2 and after at 5, the two differences are 8 and 11 and the
    // check holds, while 2 would fail a plain comparison with before.
    const auto low = [](long long ms) { return static_cast<std::uint32_t>(ms); };
    // Wrapping arithmetic: the reading lies between the two truncated neighbours.
    EXPECT_LE(static_cast<std::uint32_t>(now - low(before)),
              static_cast<std::uint32_t>(low(after) - low(before)));
}

TEST(ThreadSleeper, SleepsAtLeastTheTimeAskedAndNotForNegativeTimes) {
    ThreadSleeper sleeper;
    auto started = std::chrono::steady_clock::now();
    sleeper.sleepMs(30);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30));
    started = std::chrono::steady_clock::now();
    sleeper.sleepMs(-1000);
    // Taken as unsigned, -1000 would be a sleep of about 49 days.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
}

TEST(ProcessRandomSource, DrawsStayInTheUnitIntervalAndNewSourcesContinueTheSequence) {
    std::set<double> seen;
    for (int source = 0; source < 100; ++source) {
        ProcessRandomSource fresh;  // a source made anew must not start the sequence again
        for (int i = 0; i < 10; ++i) {
            const double value = fresh.next();
            EXPECT_GE(value, 0.0);
            EXPECT_LT(value, 1.0);
            seen.insert(value);
        }
    }
    // 1000 draws must give at least 991 different values; sources that each began again would give
    // just 10.
    EXPECT_GT(seen.size(), 990u);
}

TEST(LinuxPasswordService, ChangeTellsWhereThePasswordBelongsAndVerifyNeverLocksOut) {
    LinuxPasswordService passwords;
    ::testing::internal::CaptureStderr();
    passwords.ChangePassword(1234);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("screen locker"), std::string::npos);
    EXPECT_EQ(written.back(), '\n');
    // An optional without a value would compare unequal, so this asks for a definite true.
    EXPECT_EQ(passwords.VerifyScreenSaverPassword(0), std::optional<bool>(true));
}

TEST(LinuxRegistry, TheDesktopKeyExistsButHoldsNoPasswordFlag) {
    LinuxRegistry registry;
    RegistryLayer::KeyHandle key = 0;
    EXPECT_TRUE(registry.openKey(kHkeyCurrentUser, "Control Panel\\Desktop", 0, kKeyRead, key));
    // Case does not matter in the path, but the root key does, as the next line shows.
    EXPECT_TRUE(registry.openKey(kHkeyCurrentUser, "control panel\\DESKTOP", 0, kKeyRead, key));
    EXPECT_FALSE(registry.openKey(kHkeyLocalMachine, "Control Panel\\Desktop", 0, kKeyRead, key));
    EXPECT_FALSE(registry.openKey(kHkeyCurrentUser, "Software", 0, kKeyRead, key));

    unsigned char buffer[255];
    std::uint32_t size = sizeof buffer;
    std::uint32_t type = 0;
    // Opened again because the refused calls above were given the same variable.
    ASSERT_TRUE(registry.openKey(kHkeyCurrentUser, "Control Panel\\Desktop", 0, kKeyRead, key));
    EXPECT_FALSE(registry.queryValue(key, "ScreenSaveUsePassword", type, buffer, size));
    registry.closeKey(key);
}

}  // namespace
}  // namespace tavro
