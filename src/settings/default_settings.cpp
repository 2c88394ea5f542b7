#include "settings/default_settings.h"

#include "settings/number_reading.h"
#include "settings/settings_defaults.h"

namespace tavro {

SaverSettings DialogDefaultSettings() {
    // The texts a missing key reads as, read the store's way, so the two never drift apart.
    SaverSettings settings;
    settings.textIntervalSeconds = ReadInt32(defaults::kTotalSeconds).value_or(0);
    settings.colourIntervalSeconds = settings.textIntervalSeconds;
    for (std::size_t i = 0; i < settings.colourEnabled.size(); ++i)
        settings.colourEnabled[i] = ReadInt16(defaults::kColourEnabled[i]).value_or(0);
    settings.speed = ReadInt16(defaults::kSpeed).value_or(0);
    settings.viewport = ReadInt16(defaults::kDialogViewport).value_or(0);
    settings.autoRes = ReadInt16(defaults::kDialogAutoRes).value_or(0);
    settings.reduceWindow = ReadInt16(defaults::kReduceWindow).value_or(0);
    settings.effect = ReadInt16(defaults::kEffect).value_or(0);
    return settings;
}

}  // namespace tavro
