#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ports/settings_service.h"
#include "platform/ports/system_layer.h"
#include "settings/general_control_values.h"
#include "settings/kept_keys.h"
#include "settings/saver_settings.h"

namespace tavro {

// Moves SaverSettings between memory and the per-user settings service. Every value is stored as
// text under the application "Orvanel Tavro SS" (settings/settings_keys.h); numbers are read
// leniently (settings/number_reading.h) and no ranges are checked, so any value that fits its
// field reaches the record.
//
// The saves stage their keys and then sync the service; each gives false when the values could
// not be stored, so the dialog can tell the user instead of pretending the save worked.
class SettingsStore {
public:
    // appPath is the folder that holds the running program's file; the platform knows it
    // (for example the folder of /proc/self/exe). It is only ever written, never read back.
    SettingsStore(SettingsService& service, SaverSettings& settings, SystemLayer& system,
                  std::string appPath = {});

    void setAppPath(std::string appPath) { appPath_ = std::move(appPath); }
    const std::string& appPath() const { return appPath_; }

    // The saver's load: the two totals, the seven colours and the five Advanced fields, in that
    // order, with the saver's own defaults for missing keys ("Viewport" 1, "Auto Res" 0 on any
    // machine). A value too large for its field stops the load at that key: the fields read
    // before it keep their new values, the rest their old ones. Gives settingsLoaded().
    bool LoadSaverSettings();
    bool settingsLoaded() const { return settingsLoaded_; }
    // The key that stopped the last load, "" when it read every key.
    std::string_view unreadKey() const { return unreadKey_; }

    // "Version" and "App Path" in "App General".
    bool SaveAppInfo();
    // The General section in its fixed order; the counts and units come from the dialog's
    // controls as they show at this moment. Keys in kept are not written.
    bool SaveGeneralSettings(const GeneralControlValues& controls, const KeptKeys& kept = {});
    // "Speed", "Reduce", "Viewport", "3D Effect", "Auto Res", less those in kept.
    bool SaveAdvancedSettings(const KeptKeys& kept = {});
    // OK: the app info, then each section whose tab changed, stored in one atomic step.
    // The changed flags belong to the dialog and are left as they are.
    bool SaveChangedSettings(const GeneralControlValues& controls, bool generalChanged,
                             bool advancedChanged, const KeptKeys& kept = {});
    // Why the last save that failed did, as the settings service tells it; "" when it cannot.
    std::string saveFailure() const { return service_.syncFailure(); }

    // Seconds of an interval: the count for unit 0, otherwise unit x 60 x count, in 16-bit
    // arithmetic. nullopt when a step leaves -32768..32767.
    static std::optional<std::int16_t> TotalSeconds(std::int16_t count, std::int16_t unit);

    // True on the Windows 95 family when memory (bytes / 1024000, truncated) is below 17 or the
    // processor is a 386 or 486. Never true elsewhere, so never on Linux itself.
    bool IsLowEndMachine();

    // For the dialog's loaders, which read single keys the store's way and then set controls.
    // Each reads the key (or defaultValue when it is missing) and narrows it like the saver's load;
    // nullopt means the value does not fit its field, which ends a load silently.
    std::optional<std::int16_t> ReadGeneral16(std::string_view key, std::string_view defaultValue);
    std::optional<std::int32_t> ReadGeneral32(std::string_view key, std::string_view defaultValue);
    std::optional<std::int16_t> ReadAdvanced16(std::string_view key, std::string_view defaultValue);
    // A count text, exactly as stored ("Text Sec", "Color Sec").
    std::string ReadGeneralText(std::string_view key, std::string_view defaultValue);

private:
    std::string read(std::string_view section, std::string_view key, std::string_view defaultValue);
    void write(std::string_view section, std::string_view key, std::string_view value);
    void writeNumber(std::string_view section, std::string_view key, std::int32_t value);

    void stageAppInfo();
    void stageGeneral(const GeneralControlValues& controls, const KeptKeys& kept);
    void stageAdvanced(const KeptKeys& kept);

    SettingsService& service_;
    SaverSettings& settings_;
    SystemLayer& system_;
    std::string appPath_;
    bool settingsLoaded_ = false;
    std::string_view unreadKey_;
};

}  // namespace tavro
