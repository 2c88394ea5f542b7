#pragma once

#include <chrono>
#include <string>

namespace tavro {

// An exclusive advisory lock (flock) on a lock file beside what it guards, held for the object's
// life. The kernel drops the lock when its holder ends, however it ends, so what a killed writer
// leaves behind is a file and no lock: the next writer takes it at once, whatever the file holds.
// The holder removes the file before it lets go; a writer that was waiting on the removed file
// then finds that it no longer holds the one at the path and tries again, so no two writers ever
// hold the lock at the same time.
class FileLock {
public:
    enum class State { Held, Busy, Failed };

    // Waits at most `patience` for a lock that another writer holds.
    FileLock(std::string path, std::chrono::milliseconds patience);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    // errno of the failure when Failed.
    int error() const { return error_; }

private:
    std::string path_;
    int fd_ = -1;
    State state_ = State::Failed;
    int error_ = 0;
};

}  // namespace tavro
