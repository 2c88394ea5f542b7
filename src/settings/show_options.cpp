/*
 * Lays the given options over a settings record in place; fields without an option keep their
 * value, so the record must be filled beforehand.
 */
#include "settings/show_options.h"

#include "settings/default_settings.h"

namespace tavro {

void ApplyShowOptions(const ShowOptions& options, SaverSettings& settings) {
    if (options.textIntervalSeconds) settings.textIntervalSeconds = *options.textIntervalSeconds;
    if (options.colourIntervalSeconds) settings.colourIntervalSeconds = *options.colourIntervalSeconds;
    for (std::size_t i = 0; i < options.colours.size(); ++i) {
        // A colour given as false still writes 0; only an absent one leaves the flag alone.
        if (options.colours[i]) settings.colourEnabled[i] = *options.colours[i] ? 1 : 0;
    }
    if (options.effect) settings.effect = *options.effect;
    if (options.viewport) settings.viewport = *options.viewport;
    if (options.speed) settings.speed = *options.speed;
    if (options.reduceWindow) settings.reduceWindow = *options.reduceWindow;
}

}  // namespace tavro
