#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavro {

// The twenty messages, numbered 1 to 20 (index 0 holds message 1). Lines are joined by a single
// carriage return, the line break the text control understands.
inline constexpr std::int16_t kMessageCount = 20;
extern const std::array<std::string_view, kMessageCount> MessageList;

// Message number `number` (1 to 20), or an empty view for any other number.
std::string_view MessageText(std::int16_t number);

// The theme's title, which the preview shows.
std::string_view TitleText();

// The text colours, numbered 1 to 7 in the order of the settings' colour flags, as 0x00BBGGRR.
inline constexpr std::int16_t kColourCount = 7;
inline constexpr std::int16_t kBlue = 1;
inline constexpr std::array<std::int32_t, kColourCount> ColourTable{
    0xFF0000,  // Blue
    0x00FF00,  // Green
    0x0000FF,  // Red
    0xFFFFFF,  // White
    0x00FFFF,  // Yellow
    0xFFFF00,  // Cyan
    0xFF00FF,  // Magenta
};

}  // namespace tavro
