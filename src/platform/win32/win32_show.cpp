/*
 * Connects the display engine to its text control, settings store and three timers; each timer
 * tick becomes one engine call, and setUpDisplay() and animateFrame() forward to the engine.
 */
#include "platform/win32/win32_show.h"

#include "platform/win32/twips.h"

namespace tavro {

Win32Show::Win32Show(HWND window, const ShowServices& services)
    : store_(services.settings, settings_, services.system),
      control_(std::make_unique<WglTextControl>(window, 0, 0, 0, 0, kSaverFont, TwipsPerPixelX())) {
    // The engine gets settings_, which store_ was also given, and has store_ load through the
    // callback.
    engine_ = std::make_unique<DisplayEngine>(
        DisplayEngineParts{settings_, state_, *control_, tmrText_, tmrColor_, trmReduce_,
                           services.resolution, services.screen, services.clock, services.timeOfDay,
                           services.random, [this] { return store_.LoadSaverSettings(); }});
    tmrText_.onTick([this] { engine_->MessageTimerTick(); });
    tmrColor_.onTick([this] { engine_->ColourTimerTick(); });
    trmReduce_.onTick([this] { engine_->SlowDownTimerTick(); });
}

void Win32Show::setUpDisplay() { engine_->SetUpDisplay(); }

void Win32Show::animateFrame() { engine_->AnimateFrame(); }

}  // namespace tavro
