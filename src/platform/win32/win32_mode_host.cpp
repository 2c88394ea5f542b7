/*
 * Runs the body of each mode: it builds what the mode needs as local objects, hands them to the
 * dialog, form or saver routine, and returns when that ends. Services held as members are shared
 * by the modes, while registry settings, windows and the show live for one call. The locals are
 * declared in order of need, so each outlives those built on it.
 */
#include "platform/win32/win32_mode_host.h"

#include <windows.h>

#include <string>

#include "display/show.h"
#include "platform/win32/display_refresh.h"
#include "platform/win32/display_settings_resolution_changer.h"
#include "platform/win32/primary_screen_metrics.h"
#include "platform/win32/registry_settings_service.h"
#include "platform/win32/settings_form.h"
#include "platform/win32/settings_owner.h"
#include "platform/win32/twips.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_preview_form.h"
#include "platform/win32/win32_saver_window.h"
#include "platform/win32/win32_show_controls.h"
#include "settings/saver_settings.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "startup/saver_run.h"

namespace tavro {

namespace {

// The folder that holds the running program, without a trailing backslash.
std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(),
                                                static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path that does not fit is cut and the buffer's size returned, so only a smaller length
        // proves it whole. The buffer starts at MAX_PATH (260) and doubles to 520, 1040 and so on
        // until the path fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    // A program at C:\Saver\tavro.scr gives C:\Saver; a path without any slash gives an empty
    // string.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

bool Win32ModeHost::runSettingsDialog() {
    RegistrySettingsService service;
    SaverSettings settings;
    const std::wstring folder = ProgramFolder();
    // The store is given the service and the settings, so both are declared before it and
    // destroyed after it.
    SettingsStore store(service, settings, system_, Utf8FromWide(folder));
    const std::string settingsPlace = std::string("the registry key\nHKEY_CURRENT_USER\\") +
                                      RegistrySettingsService::kSettingsRoot + "\\" +
                                      std::string(keys::kApplication);
    return win32::RunSettingsDialog(
        win32::SettingsOwner(argumentText_),
        {store, settings, system_, {TAVRO_HOME_PAGE, TAVRO_SUPPORT_EMAIL, settingsPlace,
                                          "Check that you may change your own settings there, "
                                          "then try again."},
         folder});
}

void Win32ModeHost::showSettingsFailureMessage(const MessageBoxRequest& message) {
    const std::wstring title = WideFromUtf8(message.title);
    const std::wstring text = WideFromUtf8(message.text);
    MessageBoxW(nullptr, text.c_str(), title.c_str(), message.style);
}

void Win32ModeHost::runPreview(std::int32_t previewParent) {
    // Written before the form is built, because the form is given this same state.
    preview_.previewParent = previewParent;
    Win32PreviewForm form(preview_);
    form.run();
}

bool Win32ModeHost::noWindowWithCaption(std::string_view caption) {
    const std::wstring wide = WideFromUtf8(caption);
    // With no class given, this compares the whole title of top-level windows of every class,
    // without regard to case.
    return FindWindowW(nullptr, wide.c_str()) == nullptr;
}

void Win32ModeHost::runSaver() {
    RegistrySettingsService settings;
    DisplaySettingsResolutionChanger resolution;
    PrimaryScreenMetrics screen(TwipsPerPixelX(), TwipsPerPixelY());
    // The text is shown on the primary monitor, and so is paced to its refresh.
    DisplayRefresh refresh;
    const SaverServices services{
        {settings, system_, resolution, screen, clock_, frameClock_, refresh, timeOfDay_, random_},
        passwords_,
        flags_,
        registry_};
    Win32SaverWindow window(services);
    // Without a window there is nothing to show on, so the mode ends before any control is made.
    if (!window.created()) return;
    // The controls need the window's handle and the show needs the controls' ports. Destruction
    // runs the other way: the show goes first and the window after the controls.
    Win32ShowControls controls(window.handle());
    Show show(controls.ports(), services.show);
    RunSaver({window, window.rules(), window.pointer(), window.exitTimer(), show, show.state(),
              show.settings(), resolution, window.sleeper(), window.pump(), frameClock_, refresh});
}

int Win32ModeHost::runHostedShow(unsigned long, const ShowOptions&) { return 0; }

}  // namespace tavro
