#pragma once

#include "platform/ports/frame_clock.h"
#include "platform/ports/millisecond_clock.h"
#include "platform/ports/random_source.h"
#include "platform/ports/resolution_changer.h"
#include "platform/ports/screen_metrics.h"
#include "platform/ports/screen_refresh.h"
#include "platform/ports/settings_service.h"
#include "platform/ports/system_layer.h"
#include "platform/ports/time_of_day_source.h"

namespace tavro {

// What a show draws with besides its own window: the services the platform's composition root
// builds and lends to each show for the show's whole life.
struct ShowServices {
    SettingsService& settings;
    SystemLayer& system;
    ResolutionChanger& resolution;
    ScreenMetrics& screen;
    MillisecondClock& clock;
    // What paces the frames: a fine clock and the refresh rate of the screen the show is on.
    FrameClock& frameClock;
    ScreenRefresh& refresh;
    TimeOfDaySource& timeOfDay;
    RandomSource& random;
};

}  // namespace tavro
