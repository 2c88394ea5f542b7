#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ports/settings_service.h"

namespace tavro {

// The per-user settings service over one INI file, read and written with QSettings.
//
// The file holds every application's sections; each is stored as the INI section
// "<application> - <section>", so the store's "Orvanel Tavro SS" / "Settings - General" is the
// section [Orvanel Tavro SS - Settings - General]. QSettings writes blanks in section and key
// names as %20 ("Text%20TotSec=30"); a hand-edited file may use plain blanks, which read the same.
// Names are read without regard to case, as the Windows registry reads them ("speed=1" is Speed);
// a save writes the exact name and drops the variants of the names it writes.
//
// Writes are staged and stored by sync(): QSettings merges them with the file as it is on disk
// under a lock file and replaces the file through a temporary file and a rename, so a reader
// never sees half a file and two processes saving at once lose no key; a lock left by a writer
// that was killed mid-save is cleared within about a second. A damaged or unreadable
// file reads as missing keys (the callers' defaults); a file that cannot be written makes sync()
// give false and keeps the staged values for the next sync().
class IniSettingsService : public SettingsService {
public:
    explicit IniSettingsService(std::string filePath) : filePath_(std::move(filePath)) {}

    // $XDG_CONFIG_HOME/tavro/tavro.ini, or ~/.config/tavro/tavro.ini when it is not set.
    static std::string UserSettingsPath();

    const std::string& filePath() const { return filePath_; }

    std::string read(std::string_view application, std::string_view section,
                     std::string_view key, std::string_view defaultValue) override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;
    bool sync() override;

private:
    std::string filePath_;
    // Values written since the last successful sync, by QSettings key ("section/key").
    std::map<std::string, std::string> staged_;
};

}  // namespace tavro
