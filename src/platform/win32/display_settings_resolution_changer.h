#pragma once

#include "platform/ports/resolution_changer.h"

namespace tavro {

// The primary display's mode through ChangeDisplaySettingsExW. A change keeps the colour depth
// and, where the display offers it at the new size, the refresh rate; it is made for this run
// only (CDS_FULLSCREEN), never stored in the user's profile.
//
// The screen is put back on every way out: the saver's own restore, the destructor, and the
// program's end by an unhandled fault (a process-wide filter puts the mode back first). One
// program has one screen, so the mode before the first change is kept for the process.
class DisplaySettingsResolutionChanger : public ResolutionChanger {
public:
    DisplaySettingsResolutionChanger();
    ~DisplaySettingsResolutionChanger() override;
    DisplaySettingsResolutionChanger(const DisplaySettingsResolutionChanger&) = delete;
    DisplaySettingsResolutionChanger& operator=(const DisplaySettingsResolutionChanger&) = delete;

    std::optional<std::int32_t> currentWidth() override;
    std::optional<std::int32_t> currentHeight() override;
    bool changeResolution(std::int32_t width, std::int32_t height) override;

    // Puts the mode before the first change back, if a change is still in force.
    void restore();
    // The same for whichever changer made the change (the end of the session).
    static void RestoreDisplayMode();
};

}  // namespace tavro
