#include "platform/linux/linux_mode_host.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/x11/x_display_check.h"
#include "platform/xlib/x_connection.h"

namespace tavro {

LinuxModeHost::LinuxModeHost(int& argc, char** argv, std::string dialogModule)
    : argc_(argc), argv_(argv), dialogModule_(std::move(dialogModule)) {
    // The shows must write nothing at all, and Mesa would otherwise keep its compiled shaders
    // under the user's cache folder.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

bool LinuxModeHost::xServerAnswers() {
    if (UseXcbPlatform()) return true;
    exitStatus_ = 1;
    return false;
}

bool LinuxModeHost::showConnected(const XConnection& connection) {
    if (connection.display()) return true;
    std::fprintf(stderr, "%s\n", NoXServerLine(std::getenv("DISPLAY")).c_str());
    exitStatus_ = 1;
    return false;
}

}  // namespace tavro
