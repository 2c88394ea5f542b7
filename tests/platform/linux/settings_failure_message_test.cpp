/*
 * Checks the text that showSettingsFailureMessage writes to standard error when the environment
 * names no display: a prefixed title, then the message with plain line feeds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/linux/linux_mode_host.h"

namespace tavro {
namespace {

TEST(SettingsFailureMessage, WithoutADisplayTheMessageGoesToStandardError) {
    // Any of these could let Qt open a window.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    int argc = 1;
    char name[] = "settings_failure_message_test";
    char* argv[] = {name, nullptr};

    ::testing::internal::CaptureStderr();
    LinuxModeHost(argc, argv).showSettingsFailureMessage({"A Title", "  first line\r\nsecond line"});
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(written, "tavro: A Title\n  first line\nsecond line\n");
}

}  // namespace
}  // namespace tavro
