/*
 * Spaces the frames of a show loop evenly in time. sleepBeforeShowingMs stores the step that
 * showing then adds to the last slot, so each pass calls them in that order.
 */
#include "startup/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace tavro {

std::int64_t FramePacer::RefreshPeriodUs(std::optional<double> rateHz) {
    const bool usable = rateHz && std::isfinite(*rateHz) && *rateHz >= kLowestRateHz && *rateHz <= kHighestRateHz;
    return std::llround(1e6 / (usable ? *rateHz : kUnknownRateHz));
}

int FramePacer::sleepBeforeShowingMs(int frameDelayMs) {
    const int delayMs = std::max(frameDelayMs, 0);
    stepUs_ = std::max<std::int64_t>(std::int64_t{delayMs} * 1000, RefreshPeriodUs(refresh_.refreshRateHz()));
    if (!slotUs_) return delayMs;
    const std::int64_t untilSlotUs = *slotUs_ + stepUs_ - clock_.nowUs();
    // Whole milliseconds, rounded up: never before the slot.
    return untilSlotUs > 0 ? static_cast<int>((untilSlotUs + 999) / 1000) : 0;
}

void FramePacer::showing() {
    const std::int64_t nowUs = clock_.nowUs();
    if (slotUs_) {
        const std::int64_t slotUs = *slotUs_ + stepUs_;
        // With the last slot at 100000 and a step of 25000, a pass at 126500 takes 125000 as its
        // slot, while one at 128000 is too late and becomes the slot itself.
        if (nowUs >= slotUs && nowUs - slotUs <= kGridSlackUs) {
            slotUs_ = slotUs;
            return;
        }
    }
    slotUs_ = nowUs;
}

}  // namespace tavro
