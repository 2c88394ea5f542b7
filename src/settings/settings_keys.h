#pragma once

#include <string_view>

namespace tavro::keys {

// Where each setting lives in the per-user settings service. These names are the stored
// format that earlier versions wrote, so they are kept character for character.
inline constexpr std::string_view kApplication = "Orvanel Tavro SS";

inline constexpr std::string_view kGeneralSection = "Settings - General";
inline constexpr std::string_view kAdvancedSection = "Settings - Advanced";
inline constexpr std::string_view kAppInfoSection = "App General";

// "Settings - General". The seven colour keys are the names in kColourNames (label_lists.h).
inline constexpr std::string_view kTextTotalSeconds = "Text TotSec";
inline constexpr std::string_view kTextCount = "Text Sec";
inline constexpr std::string_view kTextUnitIndex = "Text Min Idx";
inline constexpr std::string_view kColourTotalSeconds = "Color TotSec";
inline constexpr std::string_view kColourCount = "Color Sec";
inline constexpr std::string_view kColourUnitIndex = "Color Min Idx";

// "Settings - Advanced".
inline constexpr std::string_view kSpeed = "Speed";
inline constexpr std::string_view kViewport = "Viewport";
inline constexpr std::string_view kEffect = "3D Effect";
inline constexpr std::string_view kReduceWindow = "Reduce";
inline constexpr std::string_view kAutoRes = "Auto Res";

// "App General": written on every save, read by no one; it tells other tools what wrote the file.
inline constexpr std::string_view kVersion = "Version";
inline constexpr std::string_view kAppPath = "App Path";
inline constexpr std::string_view kVersionValue = "2.0";

}  // namespace tavro::keys
