#include "platform/win32/display_settings_resolution_changer.h"

#include <windows.h>

#include <atomic>

namespace tavro {

namespace {

// The mode before this run's first change, while a change is in force.
std::atomic<bool> modeChanged{false};
DEVMODEW originalMode{};
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

void RestoreOriginalMode() {
    if (modeChanged.exchange(false)) {
        ChangeDisplaySettingsExW(nullptr, &originalMode, nullptr, CDS_FULLSCREEN, nullptr);
    }
}

LONG WINAPI RestoreOnFault(EXCEPTION_POINTERS* exception) {
    RestoreOriginalMode();
    return previousFilter ? previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

std::optional<DEVMODEW> CurrentMode() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return std::nullopt;
    return mode;
}

// The display's mode of this size, with the present depth, at the present refresh rate if it
// has one there.
std::optional<DEVMODEW> ModeOfSize(const DEVMODEW& current, DWORD width, DWORD height) {
    std::optional<DEVMODEW> best;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    for (DWORD index = 0; EnumDisplaySettingsW(nullptr, index, &mode); ++index) {
        if (mode.dmPelsWidth != width || mode.dmPelsHeight != height) continue;
        if (mode.dmBitsPerPel != current.dmBitsPerPel) continue;
        if (!best || mode.dmDisplayFrequency == current.dmDisplayFrequency) best = mode;
    }
    return best;
}

}  // namespace

DisplaySettingsResolutionChanger::DisplaySettingsResolutionChanger() {
    static bool filterInstalled = false;
    if (!filterInstalled) {
        previousFilter = SetUnhandledExceptionFilter(&RestoreOnFault);
        filterInstalled = true;
    }
}

DisplaySettingsResolutionChanger::~DisplaySettingsResolutionChanger() { restore(); }

std::optional<std::int32_t> DisplaySettingsResolutionChanger::currentWidth() {
    const auto mode = CurrentMode();
    if (!mode) return std::nullopt;
    return static_cast<std::int32_t>(mode->dmPelsWidth);
}

std::optional<std::int32_t> DisplaySettingsResolutionChanger::currentHeight() {
    const auto mode = CurrentMode();
    if (!mode) return std::nullopt;
    return static_cast<std::int32_t>(mode->dmPelsHeight);
}

bool DisplaySettingsResolutionChanger::changeResolution(std::int32_t width, std::int32_t height) {
    if (modeChanged && originalMode.dmPelsWidth == static_cast<DWORD>(width) &&
        originalMode.dmPelsHeight == static_cast<DWORD>(height)) {
        RestoreOriginalMode();  // exactly the mode before, refresh rate and all
        return true;
    }
    const auto current = CurrentMode();
    if (!current) return false;
    if (current->dmPelsWidth == static_cast<DWORD>(width) &&
        current->dmPelsHeight == static_cast<DWORD>(height)) {
        return true;
    }
    auto mode = ModeOfSize(*current, static_cast<DWORD>(width), static_cast<DWORD>(height));
    if (!mode) return true;  // no such mode: the show runs at the present size
    mode->dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    if (!modeChanged) {
        originalMode = *current;
        originalMode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    }
    if (ChangeDisplaySettingsExW(nullptr, &*mode, nullptr, CDS_FULLSCREEN, nullptr) !=
        DISP_CHANGE_SUCCESSFUL) {
        return true;  // the display refused; the screen keeps its size
    }
    // A change back to the size before the run ends the change.
    modeChanged = mode->dmPelsWidth != originalMode.dmPelsWidth ||
                  mode->dmPelsHeight != originalMode.dmPelsHeight;
    return true;
}

void DisplaySettingsResolutionChanger::restore() { RestoreOriginalMode(); }

void DisplaySettingsResolutionChanger::RestoreDisplayMode() { RestoreOriginalMode(); }

}  // namespace tavro
