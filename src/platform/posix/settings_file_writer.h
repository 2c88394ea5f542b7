#pragma once

#include <span>
#include <string>

#include "platform/portable/ini_document.h"

namespace tavro {

// Makes the assignments in the settings file at `path`, which may not exist yet, and gives ""
// or why they could not be made, in a sentence or two for the user.
//
// Under the lock "<path>.lock" (FileLock: waits at most a second for another writer) it reads
// the file as it is now, changes the lines of the assigned keys alone and replaces the file
// atomically (ReplaceFileAtomically), first removing the temporaries of writers killed
// half-way. It never writes through a symbolic link, never replaces a file that is not a
// regular file of this account, never writes in a folder of another account (root's saves
// included: they would take a user's settings from them) and never replaces a file it could
// not read whole; in each case every file is left as it was.
std::string WriteSettingsFile(const std::string& path,
                              std::span<const IniDocument::Assignment> assignments);

}  // namespace tavro
