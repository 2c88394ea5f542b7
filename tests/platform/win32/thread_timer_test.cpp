// The thread's message-queue timer under Wine, held to the rules every window timer keeps. Gaps
// are read on timeGetTime, the clock the message and colour ticks measure their intervals with.
#include "platform/win32/thread_timer.h"

#include <mmsystem.h>

#include <cstdint>

#include "platform/win32/win32_event_pump.h"
#include "support/form_timer_rules.h"

namespace tavro {
namespace {

struct ThreadTimerKind {
    using TimerType = ThreadTimer;
    using Stamp = std::uint32_t;

    static void Prepare() {}
    static void PumpOnce() {
        static Win32EventPump pump;
        pump.processEvents();
    }
    static Stamp Now() { return timeGetTime(); }
    // Wrapping arithmetic, as the counter itself wraps.
    static double MsBetween(Stamp from, Stamp to) { return static_cast<std::int32_t>(to - from); }
};

using namespace tavro::testing;  // the rules' suite and its registration
INSTANTIATE_TYPED_TEST_SUITE_P(ThreadTimer, FormTimerRules, ThreadTimerKind);

}  // namespace
}  // namespace tavro
