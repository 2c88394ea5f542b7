#pragma once

#include <array>
#include <string_view>

namespace tavro::defaults {

// The text read in place of a missing key. The dialog's loaders and the saver's loader share
// them, except where the saver differs (see below).
inline constexpr std::string_view kTotalSeconds = "30";   // "Text TotSec", "Color TotSec"
inline constexpr std::string_view kCount = "30";          // "Text Sec", "Color Sec"
inline constexpr std::string_view kUnitIndex = "0";       // "Text Min Idx", "Color Min Idx"
// Blue, Green, Red, White, Yellow, Cyan, Magenta: all but White enabled.
inline constexpr std::array<std::string_view, 7> kColourEnabled{"1", "1", "1", "0", "1", "1", "1"};
inline constexpr std::string_view kSpeed = "9";
inline constexpr std::string_view kEffect = "7";
inline constexpr std::string_view kReduceWindow = "1";

// The dialog's load and its "Get Defaults": lighter choices on a low-end machine.
inline constexpr std::string_view kDialogViewport = "2";
inline constexpr std::string_view kDialogViewportLowEnd = "0";
inline constexpr std::string_view kDialogAutoRes = "0";
inline constexpr std::string_view kDialogAutoResLowEnd = "2";

// The saver, run before the dialog ever saved, uses these on any machine.
inline constexpr std::string_view kSaverViewport = "1";
inline constexpr std::string_view kSaverAutoRes = "0";

}  // namespace tavro::defaults
