/*
 * Turns version, memory and screen figures into the text of the "System Info" box.
 * BuildSystemSummary does the asking and fills a SummaryFacts record; FormatSystemSummary works
 * from that record alone, so the wording can be produced from made-up facts without a live system.
 */
#include "dialog/system_summary.h"

#include "probes/system_info.h"

namespace tavro::dialog {

namespace {

// The memory line divides by 1024000, not 1048576: 64 MB shows as 65.
constexpr std::int64_t kBytesPerShownMegabyte = 1024000;

}  // namespace

std::string ColourDepthName(std::int32_t bits) {
    switch (bits) {
        case 4: return "16 color";
        case 8: return "256 color";
        case 16: return "16 bit color";
        case 24: return "24 bit color";
        default: return "Unknown color";
    }
}

std::string FormatSystemSummary(const SummaryFacts& facts) {
    std::string text = "V" + std::to_string(facts.majorVersion) + "." +
                       std::to_string(facts.minorVersion) + "  (Build " +
                       std::to_string(facts.build) + facts.extraInfo + ")";
    // Integer division drops the fraction: 1073741824 bytes give 1048.576, shown as 1048.
    text += "\r\n" + std::to_string(facts.totalPhysicalBytes / kBytesPerShownMegabyte) + " MB Ram";
    text += "\r\n" + std::to_string(facts.screenWidth) + "x" + std::to_string(facts.screenHeight) +
            " resolution";
    text += "\r\n" + ColourDepthName(facts.colourBits);
    return text;
}

std::string BuildSystemSummary(SystemLayer& system) {
    SystemInfo info(system);
    Screen screen(system);
    SummaryFacts facts;
    facts.majorVersion = info.OSMajorVersion();
    facts.minorVersion = info.OSMinorVersion();
    facts.build = info.OSBuild();
    facts.extraInfo = info.OSExtraInfo();
    facts.totalPhysicalBytes = info.TotalPhysical();
    facts.screenWidth = screen.ScreenX();
    facts.screenHeight = screen.ScreenY();
    facts.colourBits = screen.ColorBits();
    return FormatSystemSummary(facts);
}

}  // namespace tavro::dialog
