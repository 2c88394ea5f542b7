/*
 * Sends messages through Qt's logging with the quiet handler installed and checks on the captured
 * standard error which of them come out.
 */
#include "platform/qt/quiet_messages.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <string>

namespace tavro {
namespace {

TEST(QuietMessages, QtsStartUpRemarksAreDroppedAndEveryOtherMessageStillWritten) {
    InstallQuietMessageHandler();
    ::testing::internal::CaptureStderr();
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    qWarning("Warning: Ignoring XDG_SESSION_TYPE=wayland on Gnome. Use QT_QPA_PLATFORM=wayland to run on Wayland anyway.");
    qWarning("qt.qpa.plugin: Could not find the Qt platform plugin \"wayland\" in \"\"");
    qWarning("QOpenGLContext: the context could not be created");
    // Starts with the same "QStandardPaths:" as the first dropped remark, so a filter that went by
    // the prefix alone would lose it.
    qCritical("QStandardPaths: wrong permissions on runtime directory /run/user/0");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.find("XDG_RUNTIME_DIR not set"), std::string::npos) << written;
    // One search covers two messages, since both the session type remark and the plugin remark
    // contain this word.
    EXPECT_EQ(written.find("wayland"), std::string::npos) << written;
    EXPECT_NE(written.find("the context could not be created"), std::string::npos) << written;
    EXPECT_NE(written.find("wrong permissions"), std::string::npos) << written;
}

}  // namespace
}  // namespace tavro
