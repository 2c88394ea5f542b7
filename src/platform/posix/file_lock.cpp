#include "platform/posix/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace tavro {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kRetryStep{10};

// Whether the open file is still the one at the path: a holder removes the file before it lets
// go, and whoever locked the removed file holds nothing that a newcomer would respect.
bool StillAtPath(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(std::string path, std::chrono::milliseconds patience) : path_(std::move(path)) {
    const auto deadline = Clock::now() + patience;
    while (true) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return;
        }
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const int error = errno;
        if (locked && StillAtPath(fd, path_)) {
            fd_ = fd;
            state_ = State::Held;
            return;
        }
        ::close(fd);
        if (!locked && error != EWOULDBLOCK && error != EINTR) {
            error_ = error;
            return;
        }
        if (Clock::now() >= deadline) {
            state_ = State::Busy;
            return;
        }
        if (!locked) std::this_thread::sleep_for(kRetryStep);
    }
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace tavro
