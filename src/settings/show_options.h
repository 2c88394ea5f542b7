#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/saver_settings.h"
#include "settings/settings_store.h"

namespace tavro {

// The show's settings as a screen-saver host gives them on the command line (XScreenSaver's
// Settings panel writes them there). Each one given wins over the stored setting for that run;
// one not given leaves the stored setting (or its default) as it is, unless fromDefaults says
// that the host's panel is where the settings come from. Nothing here is saved.
struct ShowOptions {
    // Settings not given take the dialog's defaults, not the stored ones: a host's panel shows
    // its defaults for what it passes no option for, and what it shows is what must run.
    bool fromDefaults = false;
    // The frame rate drawn in a corner while the show runs, as XScreenSaver's -fps asks.
    bool showFrameRate = false;
    std::optional<std::int32_t> textIntervalSeconds;
    std::optional<std::int32_t> colourIntervalSeconds;
    std::array<std::optional<bool>, 7> colours;  // Blue ... Magenta, as the colour flags
    std::optional<std::int16_t> effect;
    std::optional<std::int16_t> viewport;
    std::optional<std::int16_t> speed;
    std::optional<std::int16_t> reduceWindow;
    // The user's own words, shown instead of the messages; lines joined by carriage returns.
    std::optional<std::string> text;
};

// The settings of one run: the stored ones with every given option put over them.
void ApplyShowOptions(const ShowOptions& options, SaverSettings& settings);

}  // namespace tavro
