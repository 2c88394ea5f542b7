#pragma once

#include <array>
#include <cstdint>

namespace tavro {

// The user's choices. Every field is zero until the store fills it.
struct SaverSettings {
    std::int32_t textIntervalSeconds = 0;
    // Positions 1 to 7 (Blue, Green, Red, White, Yellow, Cyan, Magenta) live at index 0 to 6;
    // use colourFlag(position) to address them by position. Only exactly 1 counts as enabled.
    std::array<std::int16_t, 7> colourEnabled{};
    std::int32_t colourIntervalSeconds = 0;
    std::int16_t speed = 0;
    std::int16_t viewport = 0;
    std::int16_t autoRes = 0;
    std::int16_t reduceWindow = 0;
    std::int16_t effect = 0;

    std::int16_t& colourFlag(int position) { return colourEnabled.at(position - 1); }
    std::int16_t colourFlag(int position) const { return colourEnabled.at(position - 1); }
};

}  // namespace tavro
