#include "platform/linux/dialog_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#ifndef TAVRO_DIALOG_MODULE_FROM_PROGRAM
#define TAVRO_DIALOG_MODULE_FROM_PROGRAM "../lib/tavro/modules/tavro-dialog.so"
#endif

namespace tavro {
namespace {

std::filesystem::path ProgramFolder() {
    char target[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0) return {};
    return std::filesystem::path(std::string(target, static_cast<std::size_t>(length)))
        .parent_path();
}

// Whether the file and its folder are the system's or this user's, and no one else may change
// them: a module that anybody could replace would run their code in this user's session.
bool Trusted(const std::filesystem::path& path) {
    for (const std::filesystem::path& part : {path, path.parent_path()}) {
        struct stat facts {};
        if (::stat(part.c_str(), &facts) != 0) return false;
        if (facts.st_uid != 0 && facts.st_uid != ::geteuid()) return false;
        if ((facts.st_mode & S_IWOTH) != 0) return false;
    }
    return true;
}

}  // namespace

std::string DialogModuleOfProgram() {
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) return {};
    const std::filesystem::path installed =
        (folder / TAVRO_DIALOG_MODULE_FROM_PROGRAM).lexically_normal();
    std::error_code ignored;
    if (std::filesystem::exists(installed, ignored)) return installed.string();
    return (folder / installed.filename()).string();
}

std::optional<DialogEntries> LoadDialogModule(const std::string& path, std::string& error) {
    // Only a full path: a bare name would send the loader through LD_LIBRARY_PATH.
    if (path.empty() || path.front() != '/') {
        error = "the program's own folder cannot be read";
        return std::nullopt;
    }
    if (!Trusted(path)) {
        error = path + ": missing, or another user's, or open to everyone's changes";
        return std::nullopt;
    }
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : path;
        return std::nullopt;
    }
    DialogEntries entries{
        reinterpret_cast<TavroRunSettingsDialog*>(::dlsym(module, kRunSettingsDialogEntry)),
        reinterpret_cast<TavroShowFailureBox*>(::dlsym(module, kShowFailureBoxEntry))};
    if (entries.runSettingsDialog == nullptr || entries.showFailureBox == nullptr) {
        error = path + ": not the settings dialog's module";
        return std::nullopt;
    }
    return entries;
}

}  // namespace tavro
