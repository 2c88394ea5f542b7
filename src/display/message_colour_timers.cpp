#include "display/display_engine.h"
#include "display/display_tables.h"

namespace tavro {

namespace {
// Elapsed time modulo 2^32, so that a wrap of the tick count between two changes does no harm.
bool IntervalPassed(std::uint32_t nowMs, std::uint32_t startMs, std::int32_t intervalSeconds) {
    const std::uint32_t elapsed = nowMs - startMs;
    return static_cast<std::int64_t>(elapsed) >= IntervalMs(intervalSeconds);
}
}  // namespace

void DisplayEngine::MessageTimerTick() {
    if (!IntervalPassed(clock_.nowMs(), state_.textStartMs, settings_.textIntervalSeconds)) return;
    ++state_.messageIndex;
    if (!ShowMessage(state_.messageIndex)) state_.setupFailed = true;
    if (state_.messageIndex >= state_.messageCount) state_.messageIndex = 0;
    state_.textStartMs = clock_.nowMs();
}

void DisplayEngine::ColourTimerTick() {
    if (!IntervalPassed(clock_.nowMs(), state_.colourStartMs, settings_.colourIntervalSeconds)) return;
    ChooseNextColour();
    if (!writeTextColour()) state_.setupFailed = true;
    state_.colourStartMs = clock_.nowMs();
}

}  // namespace tavro
