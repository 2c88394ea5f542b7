#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/portable/ini_document.h"
#include "platform/ports/settings_service.h"

namespace tavro {

// The per-user settings service over one INI file, in the format Qt's settings code wrote it
// (ini_document.h, ini_escapes.h).
//
// The file holds every application's sections; each is stored as the INI section
// "<application> - <section>", so the store's "Orvanel Tavro SS" / "Settings - General" is the
// section [Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]. A hand-edited file may use plain
// blanks, which read the same, and names are read without regard to case, as the Windows
// registry reads them ("speed=1" is Speed); a save writes the exact name and drops the other
// spellings of the names it writes. Values are text, whatever they look like.
//
// Reads ask the file as it is now, whatever another process stored, but it is read and taken
// apart only when it changed, so a load reads it once however many keys it asks for. A file
// that cannot be read reads as missing keys (the callers' defaults).
//
// Writes are staged and stored by sync(), through WriteSettingsFile: under a lock, merged with
// the file as it is then, changing no byte but those of the keys written, atomically, never
// through a link or into a file of another user. A sync that fails keeps the staged values for
// the next one and tells why in syncFailure().
class IniSettingsService : public SettingsService {
public:
    explicit IniSettingsService(std::string filePath);

    // $XDG_CONFIG_HOME/tavro/tavro.ini, or ~/.config/tavro/tavro.ini when it is not set.
    static std::string UserSettingsPath();

    const std::string& filePath() const { return filePath_; }

    std::string read(std::string_view application, std::string_view section,
                     std::string_view key, std::string_view defaultValue) override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;
    bool sync() override;
    std::string syncFailure() const override { return failure_; }

private:
    // What tells one version of the file from the next.
    struct FileVersion {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        timespec modified{}, changed{};
        bool operator==(const FileVersion& other) const;
    };

    const IniDocument& document();

    std::string filePath_;
    std::optional<FileVersion> readVersion_;
    IniDocument document_;
    std::vector<IniDocument::Assignment> staged_;  // in the order written, one per name
    std::string failure_;
};

}  // namespace tavro
