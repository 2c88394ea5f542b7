/*
 * Brings the display from loaded settings to a running show. SetUpDisplay runs the steps in a
 * fixed order: first message, first colour, speed, effect, resolution, placement and, last, the
 * timers. The tables turn setting codes into values kept in the display state, which the frame
 * motion and timer ticks read later. A step that fails stops the rest, so the timers are not
 * started by a set-up that failed.
 */
#include <cmath>

#include "display/display_engine.h"
#include "display/display_tables.h"
#include "display/theme.h"

namespace tavro {

namespace {
constexpr double kRotationStep = 5.1;
constexpr double kZoomOutStep = -0.3;
// One past the last colour, so it equals no real index and the first random draw may land on any
// enabled colour.
constexpr std::int16_t kBeforeFirstRandomColour = 8;
}  // namespace

void DisplayEngine::SetUpDisplay(bool settingsLoaded) {
    state_.messageCount = kMessageCount;
    if (!settingsLoaded) {
        state_.setupFailed = true;
        return;
    }
    state_.setupFailed = false;
    if (!runSetUp()) state_.setupFailed = true;
}

// The steps after the settings load; each failure ends set-up at once.
bool DisplayEngine::runSetUp() {
    // On a fresh state colourWithMessage is still false, so ShowMessage writes only the text and
    // the first colour is left to chooseFirstColour.
    state_.messageIndex = 1;
    if (!ShowMessage(state_.messageIndex)) return false;
    if (!chooseFirstColour()) return false;
    applySpeed();
    applyEffect();
    state_.sizeFraction = SizeFractionForViewport(settings_.viewport);
    // Must come before placement, which measures the screen as it is after the change.
    if (!lowerResolution()) return false;
    if (!placeTextControl()) return false;
    startTimers();
    return true;
}

bool DisplayEngine::chooseFirstColour() {
    std::int16_t enabledCount = 0;
    for (std::int16_t i = 1; i <= kColourCount; ++i) {
        if (colourEnabled(i)) {
            ++enabledCount;
            // Ends as the last enabled index, which is the only one when the count is 1.
            state_.colourIndex = i;
        }
    }
    state_.randomColour = false;
    if (enabledCount >= 2) {
        state_.randomColour = true;
        state_.colourIndex = kBeforeFirstRandomColour;
        // Makes ChooseNextColour take Blue first if it is enabled; otherwise it draws at random at
        // once.
        state_.firstColourPending = true;
        ChooseNextColour();
    } else if (enabledCount == 1) {
        SetColour(state_.colourIndex);
    } else {
        // Only a hand-edited file enables nothing; the dialog itself falls back to Blue.
        SetColour(kBlue);
    }
    return writeTextColour();
}

void DisplayEngine::applySpeed() {
    state_.baseDelayMs = BaseDelayForSpeed(settings_.speed);
    // The base pause applies until a slow-down tick finds the time inside the chosen window.
    state_.frameDelayMs = state_.baseDelayMs;
    if (settings_.reduceWindow != 0) trmReduce_.setEnabled(true);
}

void DisplayEngine::applyEffect() {
    state_.zoomStep = kZoomOutStep;  // the text first moves away
    state_.rotationStep = kRotationStep;
    // Kept apart from zoomStep, whose sign flips as the text turns: AnimateFrame restores the
    // outward step from this value and takes its absolute value for the way back.
    state_.zoomOutStep = kZoomOutStep;
    const EffectMotion motion = MotionForEffect(settings_.effect);
    state_.rotateX = motion.rotateX;
    state_.rotateY = motion.rotateY;
    state_.rotateZ = motion.rotateZ;
    state_.zoomMin = motion.zoomMin;
    state_.zoomMax = motion.zoomMax;
}

// Lowers the screen to the asked resolution when it is wider; the height is not compared.
bool DisplayEngine::lowerResolution() {
    state_.resolutionChanged = false;
    const auto target = TargetResolution(settings_.autoRes);
    if (!target) return true;
    const auto width = resolution_.currentWidth();
    const auto height = resolution_.currentHeight();
    // An unknown current size fails set-up, but only when a lower resolution was asked for.
    if (!width || !height) return false;
    // Recorded before the change, while the readings still describe the user's own resolution.
    state_.savedWidth = *width;
    state_.savedHeight = *height;
    // With a target of 800, a screen 1024 wide is changed, while one 800 or 640 wide is left alone
    // and still counts as success.
    if (state_.savedWidth <= target->width) return true;
    if (!resolution_.changeResolution(target->width, target->height)) return false;
    state_.resolutionChanged = true;
    return true;
}

void DisplayEngine::PlaceTextControl() {
    if (!placeTextControl()) state_.setupFailed = true;
}

bool DisplayEngine::placeTextControl() {
    // Asked now, after any resolution change, never cached.
    const std::int32_t screenWidth = screen_.screenWidthTwips();
    const std::int32_t screenHeight = screen_.screenHeightTwips();
    // The share is taken in whole percent: 0.7 held as a float is a little less than 0.7, and
    // multiplying by it would give 7559 twips for 70% of 10800.
    const std::int64_t percent = std::lround(static_cast<double>(state_.sizeFraction) * 100.0);
    const auto share = [percent](std::int32_t length) {
        // Multiplies before dividing, in 64 bits so that the product cannot overflow: 10800 * 70 /
        // 100 = 7560.
        return static_cast<std::int32_t>(static_cast<std::int64_t>(length) * percent / 100);
    };
    const std::int32_t h = share(screenHeight);
    const std::int32_t w = share(screenWidth);
    // The chain stops at the first refused write, and Visible comes last so that the control is
    // shown only once its size and place are accepted. A screen 14400 wide at 60% gives a width of
    // 8640 and a left edge of 2880.
    return control_.write(property::Height, PropertyValue{h}) &&
           control_.write(property::Width, PropertyValue{w}) &&
           control_.write(property::Left, PropertyValue{(screenWidth - w) / 2}) &&
           control_.write(property::Top, PropertyValue{(screenHeight - h) / 2}) &&
           control_.write(property::BackgroundColor, PropertyValue{std::int32_t{0}}) &&
           control_.write(property::AutoMotion, PropertyValue{false}) &&
           control_.write(property::ZOrder, PropertyValue{std::int32_t{1}}) &&
           control_.write(property::Visible, PropertyValue{true});
}

void DisplayEngine::startTimers() {
    // The timer polls rather than firing once per interval: 30 seconds give a 4-second period, and
    // the tick changes the message once 30 seconds have passed since textStartMs, here at about
    // 32.
    tmrText_.setIntervalMs(TimerPeriodMs(settings_.textIntervalSeconds));
    tmrText_.setEnabled(true);
    state_.textStartMs = clock_.nowMs();

    state_.colourWithMessage = false;
    if (!state_.randomColour) return;
    // With equal intervals ShowMessage changes the colour along with the text, so the colour timer
    // stays off and the two cannot drift apart.
    if (settings_.colourIntervalSeconds == settings_.textIntervalSeconds) {
        state_.colourWithMessage = true;
        return;
    }
    tmrColor_.setIntervalMs(TimerPeriodMs(settings_.colourIntervalSeconds));
    tmrColor_.setEnabled(true);
    state_.colourStartMs = clock_.nowMs();
}

}  // namespace tavro
