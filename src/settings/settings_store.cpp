/*
 * Moves the settings record to and from a service that holds text under section and key names.
 * Reads fetch the text, or a fallback for a missing key, and narrow it to 16 or 32 bits; an empty
 * result means the number did not fit, and the load stops at the first such key. Saves stage their
 * writes from the record and the dialog's controls, then end in one sync. The record is shared by
 * reference, so a save writes whatever it holds at that moment.
 */
#include "settings/settings_store.h"

#include <string>

#include "settings/label_lists.h"
#include "settings/number_reading.h"
#include "settings/settings_defaults.h"
#include "settings/settings_keys.h"
#include "probes/system_info.h"

namespace tavro {

// The service, record and system layer are held by reference and must outlive the store; only the
// path is owned.
SettingsStore::SettingsStore(SettingsService& service, SaverSettings& settings, SystemLayer& system,
                             std::string appPath)
    : service_(service), settings_(settings), system_(system), appPath_(std::move(appPath)) {}

std::string SettingsStore::read(std::string_view section, std::string_view key,
                                std::string_view defaultValue) {
    return service_.read(keys::kApplication, section, key, defaultValue);
}

void SettingsStore::write(std::string_view section, std::string_view key, std::string_view value) {
    service_.write(keys::kApplication, section, key, value);
}

void SettingsStore::writeNumber(std::string_view section, std::string_view key, std::int32_t value) {
    write(section, key, std::to_string(value));
}

// The fallback stands in for a missing key, not for bad text: a stored "abc" reads as 0, while
// "40000" gives nullopt because it exceeds 32767.
std::optional<std::int16_t> SettingsStore::ReadGeneral16(std::string_view key,
                                                         std::string_view defaultValue) {
    return ReadInt16(read(keys::kGeneralSection, key, defaultValue));
}

std::optional<std::int32_t> SettingsStore::ReadGeneral32(std::string_view key,
                                                         std::string_view defaultValue) {
    return ReadInt32(read(keys::kGeneralSection, key, defaultValue));
}

std::optional<std::int16_t> SettingsStore::ReadAdvanced16(std::string_view key,
                                                          std::string_view defaultValue) {
    return ReadInt16(read(keys::kAdvancedSection, key, defaultValue));
}

std::string SettingsStore::ReadGeneralText(std::string_view key, std::string_view defaultValue) {
    return read(keys::kGeneralSection, key, defaultValue);
}

bool SettingsStore::LoadSaverSettings() {
    // Cleared first, so a load that stops early cannot show the success or the failed key of an
    // earlier one.
    settingsLoaded_ = false;
    unreadKey_ = {};

    // Each field is assigned as soon as its key has been read, so a failure leaves the fields
    // before it loaded and the ones after it untouched; the key that failed is kept for the
    // platform to report.
    auto load32 = [this](std::string_view key, std::string_view fallback, std::int32_t& field) {
        const auto value = ReadGeneral32(key, fallback);
        if (value) field = *value;
        // This keeps a view, not a copy, which works because the keys passed here are constants
        // that live as long as the program.
        if (!value) unreadKey_ = key;
        return value.has_value();
    };
    // Takes a value already read, since 16-bit fields come from both sections: the caller picks
    // the reader, and assignment and failure are handled here.
    auto load16 = [this](std::string_view key, std::optional<std::int16_t> value,
                         std::int16_t& field) {
        if (value) field = *value;
        if (!value) unreadKey_ = key;
        return value.has_value();
    };
    auto advanced16 = [&](std::string_view key, std::string_view fallback, std::int16_t& field) {
        return load16(key, ReadAdvanced16(key, fallback), field);
    };

    if (!load32(keys::kTextTotalSeconds, defaults::kTotalSeconds, settings_.textIntervalSeconds))
        return false;
    // One index ties the key, its default and its flag together, so the three arrays must keep the
    // same order.
    for (std::size_t i = 0; i < kColourNames.size(); ++i) {
        if (!load16(kColourNames[i], ReadGeneral16(kColourNames[i], defaults::kColourEnabled[i]),
                    settings_.colourEnabled[i]))
            return false;
    }
    if (!load32(keys::kColourTotalSeconds, defaults::kTotalSeconds, settings_.colourIntervalSeconds))
        return false;

    // The && chain stops at the first failure: with "Viewport" stored as "40000", speed is already
    // new, effect and the two fields after it keep their old values, and unreadKey_ is "Viewport".
    const bool advancedRead =
        advanced16(keys::kSpeed, defaults::kSpeed, settings_.speed) &&
        advanced16(keys::kViewport, defaults::kSaverViewport, settings_.viewport) &&
        advanced16(keys::kEffect, defaults::kEffect, settings_.effect) &&
        advanced16(keys::kReduceWindow, defaults::kReduceWindow, settings_.reduceWindow) &&
        advanced16(keys::kAutoRes, defaults::kSaverAutoRes, settings_.autoRes);
    settingsLoaded_ = advancedRead;
    return settingsLoaded_;
}

void SettingsStore::stageAppInfo() {
    write(keys::kAppInfoSection, keys::kVersion, keys::kVersionValue);
    write(keys::kAppInfoSection, keys::kAppPath, appPath_);
}

void SettingsStore::stageGeneral(const GeneralControlValues& controls, const KeptKeys& kept) {
    const auto section = keys::kGeneralSection;
    // Numbers pass through here too, so one check covers every key of the section; a count goes
    // out as the control shows it, without being parsed.
    auto text = [&](std::string_view key, const std::string& value) {
        if (!kept.contains(key)) write(section, key, value);
    };
    auto number = [&](std::string_view key, std::int32_t value) { text(key, std::to_string(value)); };
    number(keys::kTextTotalSeconds, settings_.textIntervalSeconds);
    text(keys::kTextCount, controls.textCountText());
    number(keys::kTextUnitIndex, controls.textUnitIndex());
    for (std::size_t i = 0; i < kColourNames.size(); ++i)
        number(kColourNames[i], settings_.colourEnabled[i]);
    number(keys::kColourTotalSeconds, settings_.colourIntervalSeconds);
    text(keys::kColourCount, controls.colourCountText());
    number(keys::kColourUnitIndex, controls.colourUnitIndex());
}

void SettingsStore::stageAdvanced(const KeptKeys& kept) {
    auto number = [&](std::string_view key, std::int32_t value) {
        if (!kept.contains(key)) writeNumber(keys::kAdvancedSection, key, value);
    };
    number(keys::kSpeed, settings_.speed);
    number(keys::kReduceWindow, settings_.reduceWindow);
    number(keys::kViewport, settings_.viewport);
    number(keys::kEffect, settings_.effect);
    number(keys::kAutoRes, settings_.autoRes);
}

bool SettingsStore::SaveAppInfo() {
    stageAppInfo();
    return service_.sync();
}

bool SettingsStore::SaveGeneralSettings(const GeneralControlValues& controls,
                                        const KeptKeys& kept) {
    stageGeneral(controls, kept);
    return service_.sync();
}

bool SettingsStore::SaveAdvancedSettings(const KeptKeys& kept) {
    stageAdvanced(kept);
    return service_.sync();
}

bool SettingsStore::SaveChangedSettings(const GeneralControlValues& controls, bool generalChanged,
                                        bool advancedChanged, const KeptKeys& kept) {
    // One sync for everything OK stores: either all of it reaches the file or none of it does.
    stageAppInfo();
    if (generalChanged) stageGeneral(controls, kept);
    if (advancedChanged) stageAdvanced(kept);
    return service_.sync();
}

std::optional<std::int16_t> SettingsStore::TotalSeconds(std::int16_t count, std::int16_t unit) {
    // Unit 0 means plain seconds; the product below would turn it into 0.
    if (unit == 0) return count;
    // Each step is checked on its own, as 16-bit arithmetic would fault at the first overflow.
    const auto perUnit = RoundToInt16(static_cast<double>(unit) * 60.0);
    if (!perUnit) return std::nullopt;
    // Unit 1 gives 60 per count, so count 546 gives 32760 and fits, while 547 gives 32820 and
    // returns nullopt. Unit 547 already fails at the first step, even with count 0.
    return RoundToInt16(static_cast<double>(*perUnit) * static_cast<double>(count));
}

bool SettingsStore::IsLowEndMachine() {
    SystemInfo info(system_);
    if (!info.IsWin95()) return false;
    constexpr std::int64_t kMemoryUnit = 1024000;
    constexpr std::int64_t kSmallMemoryUnits = 17;
    const std::int32_t processor = info.ProcessorType();
    // Integer division drops the remainder: 16777216 bytes give 16 and count as small, while
    // 17408000 give exactly 17 and leave the decision to the processor.
    return info.TotalPhysical() / kMemoryUnit < kSmallMemoryUnits || processor == 386 ||
           processor == 486;
}

}  // namespace tavro
