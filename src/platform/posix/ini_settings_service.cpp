/*
 * Serves settings from one INI file, with new values held in memory until they are stored
 * together. A read looks among the staged values first, then in the parsed file, and falls back to
 * the caller's default. Both reads and writes pass names through the same conversion, so a value
 * is found again under the name it was written with. Storing hands the staged list to the settings
 * file writer and empties it only on success.
 */
#include "platform/posix/ini_settings_service.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/portable/ini_escapes.h"
#include "platform/posix/settings_file_writer.h"

namespace tavro {
namespace {

// A '/' would start a nested group for Qt's settings code, and a '\' is its spelling of one, so
// both are replaced; the store's names contain neither.
std::string PlainName(std::string_view part) {
    // "a/b" and "a\b" both become "a_b", so names that differ only there share one entry.
    std::string name(part);
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    return name;
}

std::string SectionName(std::string_view application, std::string_view section) {
    return PlainName(application) + " - " + PlainName(section);
}

std::optional<std::string> ReadWhole(int fd, std::size_t expected) {
    std::string bytes;
    // The expected size only saves reallocations; the loop reads to the end of the file, so one
    // that grew after its size was taken is still read whole.
    bytes.reserve(expected);
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return bytes;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// "/home/u//" becomes "/home/u", while a lone "/" stays as it is.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// A replaced file shows in its inode, one edited in place in its size or times. The change time
// also tells when a program has set the modification time back.
bool IniSettingsService::FileVersion::operator==(const FileVersion& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

IniSettingsService::IniSettingsService(std::string filePath) : filePath_(std::move(filePath)) {}

std::string IniSettingsService::UserSettingsPath() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG base directories say.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (configHome != nullptr && configHome[0] == '/') {
        base = configHome;
    } else {
        // An empty HOME counts as unset, and the account database is asked instead. HOME
        // "/home/u/" leads to "/home/u/.config/tavro/tavro.ini".
        const char* home = std::getenv("HOME");
        if (home != nullptr && home[0] != '\0') {
            base = home;
        } else if (const passwd* account = ::getpwuid(::getuid())) {
            base = account->pw_dir;
        }
        base = WithoutTrailingSlashes(base) + "/.config";
    }
    return WithoutTrailingSlashes(base) + "/tavro/tavro.ini";
}

// The returned reference is to the member, whose content the next call may replace, so take what
// is needed from it before calling again.
const IniDocument& IniSettingsService::document() {
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO, which the
    // regular-file test then turns away.
    const int fd = ::open(filePath_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        // Forgetting the version makes the file be parsed anew when it comes back, even if it is
        // the same one.
        readVersion_.reset();
        document_ = IniDocument();
        return document_;
    }
    const FileVersion version{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    if (readVersion_ != version) {
        auto bytes = ReadWhole(fd, static_cast<std::size_t>(info.st_size));
        document_ = IniDocument(bytes ? std::move(*bytes) : std::string());
        // After a failed read the document is empty and no version is remembered, so the next call
        // tries again instead of keeping the empty result.
        readVersion_ = bytes ? std::optional(version) : std::nullopt;
    }
    ::close(fd);
    return document_;
}

std::string IniSettingsService::read(std::string_view application, std::string_view section,
                                     std::string_view key, std::string_view defaultValue) {
    const std::string sectionName = SectionName(application, section);
    const std::string keyName = PlainName(key);
    // Staged values come first, so a caller reads back what it wrote before sync() has stored it.
    for (const auto& staged : staged_) {
        if (SameIniName(staged.section, sectionName) && SameIniName(staged.key, keyName)) return staged.value;
    }
    if (auto value = document().value(sectionName, keyName)) return std::move(*value);
    return std::string(defaultValue);
}

void IniSettingsService::write(std::string_view application, std::string_view section,
                               std::string_view key, std::string_view value) {
    IniDocument::Assignment assignment{SectionName(application, section), PlainName(key), std::string(value)};
    auto same = std::find_if(staged_.begin(), staged_.end(), [&](const auto& staged) {
        return SameIniName(staged.section, assignment.section) && SameIniName(staged.key, assignment.key);
    });
    // A second write of a name, in whatever case, takes the first one's place in the list along
    // with its spelling, so one value per name reaches the file.
    if (same != staged_.end()) {
        *same = std::move(assignment);
    } else {
        staged_.push_back(std::move(assignment));
    }
}

bool IniSettingsService::sync() {
    failure_.clear();
    // With nothing staged the file is not touched, and an earlier failure text is already cleared.
    if (staged_.empty()) return true;
    failure_ = WriteSettingsFile(filePath_, staged_);
    if (!failure_.empty()) return false;
    staged_.clear();
    return true;
}

}  // namespace tavro
