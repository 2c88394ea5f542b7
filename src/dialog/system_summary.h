#pragma once

#include <cstdint>
#include <string>

#include "platform/ports/system_layer.h"

namespace tavro::dialog {

// The facts the "System Info" box shows.
struct SummaryFacts {
    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;
    std::int32_t build = 0;
    std::string extraInfo;
    std::int64_t totalPhysicalBytes = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t colourBits = 0;
};

// Four lines joined by "\r\n": version and build, memory, resolution, colour depth.
std::string FormatSystemSummary(const SummaryFacts& facts);

// Asks a fresh SystemInfo and Screen for the facts and formats them.
std::string BuildSystemSummary(SystemLayer& system);

// The name of a colour depth in bits per pixel.
std::string ColourDepthName(std::int32_t bits);

}  // namespace tavro::dialog
