/*
 * Saves settings by reading the present file, applying the assignments to its text and putting the
 * result in its place. WriteSettingsFile runs the steps in order: folder check, folder creation,
 * lock, clean-up, examination, replacement. The helpers before it either let a step go on or word
 * the refusal that is handed to the user, with an empty string meaning no objection. The lock is
 * taken before the file is read, so that a writer using the same lock cannot have its changes
 * overwritten by a stale copy.
 */
#include "platform/posix/settings_file_writer.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <variant>

#include "platform/posix/atomic_file.h"
#include "platform/posix/file_lock.h"

namespace tavro {
namespace {

constexpr std::chrono::milliseconds kLockPatience{1000};
// A first save makes a file for its owner alone; a later one keeps the permissions it finds.
constexpr mode_t kNewFileMode = 0600;

std::string ErrorText(int error) { return std::strerror(error); }

// getpwuid hands out storage that the next call may overwrite, so the name is copied at once; the
// messages below join several of these results. An account without an entry is shown by its
// number.
std::string AccountName(uid_t uid) {
    if (const passwd* account = ::getpwuid(uid)) return "\"" + std::string(account->pw_name) + "\"";
    return "number " + std::to_string(uid);
}

// The file a save replaces: its bytes and permissions (none yet for a first save).
struct FileToReplace {
    std::string bytes;
    mode_t mode = kNewFileMode;
};

using Examined = std::variant<FileToReplace, std::string>;  // or why it may not be replaced

std::string LinkRefusal() {
    return "It is a symbolic link, and settings are never written through a link. Put the "
           "settings file itself in its place, then try again.";
}

// Judges both what lstat saw under the name and what fstat saw after opening. The link test has to
// precede the regular-file test, or a link would get the more general message.
std::string RefusalOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return LinkRefusal();
    if (!S_ISREG(info.st_mode)) {
        return "Something other than a file (a folder, a device or a pipe) is in its place, and "
               "it was left as it is. Move it away, then try again.";
    }
    if (info.st_uid != ::geteuid()) {
        return "It belongs to the user account " + AccountName(info.st_uid) +
               ", not to the account saving (" + AccountName(::geteuid()) +
               "), and it was left as it is. Change the settings as " +
               AccountName(info.st_uid) + ", then try again.";
    }
    return "";
}

// On false, errno is still that of the failed read, and bytes may hold a part of the file that
// must not be used.
bool ReadAll(int fd, std::string& bytes) {
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            // A signal arriving before any data is no failure, so the read is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string CouldNotRead(int error) {
    return "It could not be read (" + ErrorText(error) +
           "), and a save would lose what it holds, so it was left as it is.";
}

Examined Examine(const std::string& path) {
    struct stat named {};
    // lstat looks at the link itself, where stat would report its target and hide it.
    if (::lstat(path.c_str(), &named) != 0) {
        // No file yet is a valid start: empty text and the default mode.
        if (errno == ENOENT) return FileToReplace{};
        return CouldNotRead(errno);
    }
    if (std::string refusal = RefusalOf(named); !refusal.empty()) return refusal;
    // O_NOFOLLOW makes a link slipped in since the lstat fail with ELOOP, and O_NONBLOCK keeps a
    // pipe put there from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) return LinkRefusal();
        return CouldNotRead(errno);
    }
    // What was opened is what was examined, not something put in its place meanwhile.
    struct stat opened {};
    // From here on each outcome goes into result instead of returning, so the descriptor is closed
    // on every path.
    Examined result = FileToReplace{};
    if (::fstat(fd, &opened) != 0) {
        result = CouldNotRead(errno);
    } else if (std::string refusal = RefusalOf(opened); !refusal.empty()) {
        result = refusal;
    } else if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        result = "It was replaced while being saved. Try again.";
    } else {
        FileToReplace file;
        // Keeps the permission bits alone: a st_mode of 0100644 becomes 0644, without the file
        // type or set-id bits.
        file.mode = opened.st_mode & 0777;
        file.bytes.reserve(static_cast<std::size_t>(opened.st_size));
        if (ReadAll(fd, file.bytes)) {
            result = std::move(file);
        } else {
            // errno is read here, before close can change it.
            result = CouldNotRead(errno);
        }
    }
    ::close(fd);
    return result;
}

// The folder a save would write in, or the nearest one on its way that exists, may belong to
// the account saving or to root; in a folder of another account a save would leave files there
// that this account owns, and that account could not replace them.
std::string FolderRefusal(std::filesystem::path folder) {
    struct stat info {};
    while (::stat(folder.c_str(), &info) != 0) {
        // Only a missing folder sends the search one level up, and the root ends it. Other errors
        // give no refusal here; they are left to the steps that follow.
        if (errno != ENOENT || !folder.has_relative_path()) return "";
        folder = folder.parent_path();
    }
    if (info.st_uid == ::geteuid() || info.st_uid == 0) return "";
    return "Its folder " + folder.string() + " belongs to the user account " + AccountName(info.st_uid) +
           ", not to the account saving (" + AccountName(::geteuid()) +
           "), and nothing was written there. Change the settings as " + AccountName(info.st_uid) +
           ", then try again.";
}

// Call this only when the lock is not held. The wording "more than a second" rests on
// kLockPatience, so the two have to change together.
std::string LockFailure(const FileLock& lock, const std::string& lockPath) {
    if (lock.state() == FileLock::State::Busy) {
        return "Another program has been saving these settings for more than a second. Wait until "
               "it has finished, then try again.";
    }
    return "Its lock file " + lockPath + " could not be made (" + ErrorText(lock.error()) +
           "). Check that you may write to its folder, then try again.";
}

}  // namespace

std::string WriteSettingsFile(const std::string& path,
                              std::span<const IniDocument::Assignment> assignments) {
    std::error_code error;
    // Made absolute first, because a bare file name has an empty parent path.
    const std::filesystem::path folder = std::filesystem::absolute(path, error).parent_path();
    // This has to come before the folders are created, or a refused save would already have left
    // some behind.
    if (std::string refusal = FolderRefusal(folder); !refusal.empty()) return refusal;
    std::filesystem::create_directories(folder, error);
    // The error code is tested and not the return value, which is false also when the folders
    // already exist.
    if (error) {
        return "Its folder could not be made (" + error.message() +
               "). Check the folders on its way, then try again.";
    }
    const std::string lockPath = path + ".lock";
    const FileLock lock(lockPath, kLockPatience);
    if (lock.state() != FileLock::State::Held) return LockFailure(lock, lockPath);
    // Done only with the lock held, since a temporary could otherwise belong to a writer still at
    // work.
    RemoveLeftTemporaries(path);

    Examined examined = Examine(path);
    if (auto* refusal = std::get_if<std::string>(&examined)) return *refusal;
    FileToReplace& file = std::get<FileToReplace>(examined);
    const std::string bytes = IniDocument(std::move(file.bytes)).withAssignments(assignments);
    // The text was moved out of file above, but its mode is still valid. The step must read on
    // from "Could not".
    if (const auto failure = ReplaceFileAtomically(path, bytes, file.mode)) {
        return "Could not " + std::string(failure->step) + " (" + ErrorText(failure->error) +
               "). Check that you may write to its folder and that the disk has room, then try again.";
    }
    return "";
}

}  // namespace tavro
