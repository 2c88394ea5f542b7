#pragma once

#include <array>
#include <string_view>

namespace tavro {

// The fixed lists the dialog shows. The record and the store hold an index into a list, never
// the label, so the order here is part of the stored format: never reorder, only append.

// Both interval unit lists (cboChgText, cboChgColor). Index 1 counts minutes; the label's odd
// spelling is what users of this program have always seen, and is kept.
inline constexpr std::array<std::string_view, 2> kUnitLabels{"second(s)", "minutes(s)"};

// viewport: cboScreenSiz.
inline constexpr std::array<std::string_view, 5> kSizeLabels{
    "50% of Screen", "60% of Screen", "70% of Screen", "80% of Screen", "90% of Screen"};

// effect: cbo3DEffect.
inline constexpr std::array<std::string_view, 9> kEffectLabels{
    "Rotate X-Axis and Zoom", "Rotate Y-Axis and Zoom", "Rotate Z-Axis and Zoom",
    "Rotate X & Y and Zoom",  "Rotate X & Z and Zoom",  "Rotate Y & Z and Zoom",
    "Rotate XYZ and Low Zoom", "Rotate XYZ and Med Zoom", "Rotate XYZ and High Zoom"};

// reduceWindow: cboReduce. Index 0 switches the slow-down off.
inline constexpr std::array<std::string_view, 8> kReduceWindowLabels{
    "Never",     "12AM - 6AM", "6AM - 12PM", "12PM - 6PM",
    "6PM - 12AM", "11PM - 7AM", "7AM - 3PM", "3PM - 11PM"};

// autoRes: the option buttons optRes(0) to optRes(2).
inline constexpr std::array<std::string_view, 3> kResolutionLabels{"No", "800x600", "640x480"};

// The text colours, positions 1 to 7 at index 0 to 6. Each name is also its key in the
// "Settings - General" section.
inline constexpr std::array<std::string_view, 7> kColourNames{
    "Blue", "Green", "Red", "White", "Yellow", "Cyan", "Magenta"};

}  // namespace tavro
