/*
 * Replaces a file through a temporary beside it, and clears away temporaries that an interrupted
 * replacement left behind. A replacement creates the temporary, fills it and forces it to the
 * disk, and only then renames it over the path, so a failure before the rename leaves the old
 * content in place. Creating and clearing share one test of the name's suffix, so what the first
 * makes the second recognises.
 */
#include "platform/posix/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace tavro {
namespace {

constexpr std::size_t kSuffixLength = 6;

// The folder to flush or to search: "tavro.ini" gives ".", "/tavro.ini" gives "/" and
// "/a/tavro.ini" gives "/a".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The six characters of a temporary name as mkstemp makes them, and not a word.
bool IsTemporarySuffix(std::string_view suffix) {
    // "aB3xYz" passes; "backup" fails as a word and "aB3" for its length.
    return suffix.size() == kSuffixLength && std::all_of(suffix.begin(), suffix.end(), IsAsciiAlnum) &&
           !std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the bytes, so the next round goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new temporary file beside `path`, whose name RemoveLeftTemporaries would take for one.
int CreateTemporary(const std::string& path, std::string& name) {
    // mkostemp can draw six small letters, which the clean-up would pass over as a word. Such a
    // file is deleted and another name drawn, at most 16 times.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string pattern = path + ".XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (IsTemporarySuffix(std::string_view(pattern).substr(pattern.size() - kSuffixLength))) {
            name = pattern;
            return fd;
        }
        ::unlink(pattern.c_str());
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Writes the new file's bytes; the failure, or nothing.
std::optional<FileFailure> FillTemporary(int fd, std::string_view bytes, mode_t mode) {
    // mkostemp creates the file for its owner alone; fchmod then sets the mode exactly, without
    // the umask taking bits away.
    if (::fchmod(fd, mode) != 0) return FileFailure{"set the new file's permissions", errno};
    if (!WriteAll(fd, bytes)) return FileFailure{"write the new file", errno};
    if (::fsync(fd) != 0) return FileFailure{"flush the new file to the disk", errno};
    return std::nullopt;
}

}  // namespace

std::optional<FileFailure> ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                                 mode_t mode) {
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return FileFailure{"create a new file in its folder", errno};
    std::optional<FileFailure> failure = FillTemporary(fd, bytes, mode);
    // close can still report a write error, so it counts as a failed step, but an earlier failure
    // is kept as the first cause.
    if (::close(fd) != 0 && !failure) failure = FileFailure{"write the new file", errno};
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = FileFailure{"put the new file in place of the old one", errno};
    }
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // The rename is durable only once the folder is; the new file already is.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or flushed is not reported, since the new content already
    // stands at the path.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

void RemoveLeftTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(path) + ".";
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        // For "tavro.ini" the prefix "tavro.ini." has 10 characters, so only names of exactly 16
        // go on to the suffix test.
        if (name.size() != prefix.size() + kSuffixLength || name.substr(0, prefix.size()) != prefix) continue;
        if (!IsTemporarySuffix(name.substr(prefix.size()))) continue;
        const std::string left = folder + "/" + std::string(name);
        struct stat info {};
        // lstat looks at the entry itself, so a link is left alone whatever it points to.
        if (::lstat(left.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
            ::unlink(left.c_str());
        }
    }
    ::closedir(entries);
}

}  // namespace tavro
