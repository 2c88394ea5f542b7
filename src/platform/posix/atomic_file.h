#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavro {

// What could not be done, and errno.
struct FileFailure {
    const char* step;
    int error;
};

// Replaces the file at `path` with `bytes` in one step: they are written to a temporary file
// "<path>.XXXXXX" beside it, flushed to the disk, and renamed over the path; then the folder is
// flushed. A reader sees the old file or the new one, never a part; a crash leaves the old file
// (and the temporary, for RemoveLeftTemporaries). What was at the path is replaced, never
// written into, so a link there is replaced rather than followed.
std::optional<FileFailure> ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                                 mode_t mode);

// Removes the temporary files of ReplaceFileAtomically that a writer killed half-way left
// beside `path`: regular files of this user named "<path>." and six letters and digits. Call
// it only while holding the lock that writers take, so that none of them is a live writer's.
// A name whose six characters are all small letters ("tavro.ini.backup") reads as a word and
// is never one of ours.
void RemoveLeftTemporaries(const std::string& path);

}  // namespace tavro
