#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "display/display_state.h"
#include "platform/ports/screen_metrics.h"
#include "platform/ports/text_control.h"
#include "platform/ports/millisecond_clock.h"
#include "platform/ports/random_source.h"
#include "platform/ports/resolution_changer.h"
#include "platform/ports/time_of_day_source.h"
#include "platform/ports/timer.h"
#include "settings/saver_settings.h"

namespace tavro {

// Everything the display engine drives or asks. The show owns the records and lends the rest.
struct DisplayEngineParts {
    SaverSettings& settings;
    DisplayState& state;
    TextControl& control;
    Timer& tmrText;
    Timer& tmrColor;
    Timer& trmReduce;
    ResolutionChanger& resolution;
    ScreenMetrics& screen;
    MillisecondClock& clock;
    TimeOfDaySource& timeOfDay;
    RandomSource& random;
};

// The saver's display: set-up from the settings, one frame of motion at a time, and the work of
// the message, colour and slow-down timers. Failures never throw; they set
// `state.setupFailed`, and the saver window ends the show quietly when it sees it.
class DisplayEngine {
public:
    explicit DisplayEngine(DisplayEngineParts parts);

    // Words of the user's own (lines joined by carriage returns) to show instead of each of the
    // twenty messages, with the same motion, colours and timers. Empty: the messages.
    void UseOwnText(std::string text) { ownText_ = std::move(text); }

    // The set-up after the settings load, which the show does first: `settingsLoaded` is its
    // answer. Fills the display state, puts message 1 and the first colour on the control,
    // lowers the resolution when asked, places the control and starts the timers.
    void SetUpDisplay(bool settingsLoaded);
    // Sizes and centres the control on the screen and makes it visible.
    void PlaceTextControl();

    // One frame: turns the active axes and moves the text one zoom step. At most ten property
    // accesses and no allocation.
    void AnimateFrame();

    // Puts message `index` (1 to 20) on the control, with a new colour first when the colour
    // changes with the message. False when the control refused a write or the index is unknown.
    [[nodiscard]] bool ShowMessage(std::int16_t index);
    // Makes colour `index` (1 to 7) the current one; other indexes change nothing.
    void SetColour(std::int16_t index);
    // Picks the next colour: Blue first when it is enabled, then a random enabled colour that
    // differs from the current one.
    void ChooseNextColour();

    // Timer ticks. A control that refuses a write sets `setupFailed`, which ends the show.
    void MessageTimerTick();
    void ColourTimerTick();
    void SlowDownTimerTick();

private:
    bool runSetUp();
    bool chooseFirstColour();
    void applySpeed();
    void applyEffect();
    bool lowerResolution();
    void startTimers();
    bool placeTextControl();

    bool advanceAngle(std::string_view angle);
    bool readNumber(std::string_view name, double& number);
    bool writeTextColour();
    bool colourEnabled(std::int16_t index) const;
    bool anotherColourEnabled() const;

    SaverSettings& settings_;
    DisplayState& state_;
    TextControl& control_;
    Timer& tmrText_;
    Timer& tmrColor_;
    Timer& trmReduce_;
    ResolutionChanger& resolution_;
    ScreenMetrics& screen_;
    MillisecondClock& clock_;
    TimeOfDaySource& timeOfDay_;
    RandomSource& random_;
    std::string ownText_;
};

}  // namespace tavro
