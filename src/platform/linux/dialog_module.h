#pragma once

#include <optional>
#include <string>

#include "platform/linux/dialog_module_entry.h"

namespace tavro {

struct DialogEntries {
    TavroRunSettingsDialog* runSettingsDialog = nullptr;
    TavroShowFailureBox* showFailureBox = nullptr;
};

// The module installed with this program, named from the program's own file
// (/proc/self/exe): the package's private library folder as installed, else beside the program
// (the build tree). Never looked up through a search path that the environment can set.
std::string DialogModuleOfProgram();

// Loads the module at `path` (a full path) and keeps it: Qt, which it brings in, stays until the
// process ends. Nothing, with the reason in `error`, when it cannot be loaded, lacks an entry,
// or belongs to another user than root and this one, or is in a folder, or is itself, open to
// everyone's changes.
std::optional<DialogEntries> LoadDialogModule(const std::string& path, std::string& error);

}  // namespace tavro
