#pragma once

// The dialog of `tavro /c` as a child process, driven with keys as a user would: Escape is
// Cancel, Return is OK. Its message boxes bear the dialog's own title.

#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

#include "platform/x11/saver_process.h"
#include "program_run.h"

namespace tavro::reliability {

class DialogRun {
public:
    explicit DialogRun(const UserFolders& folders) : DialogRun(folders.environment()) {}
    explicit DialogRun(std::vector<std::pair<std::string, std::string>> environment)
        : program_({"/c"}, std::move(environment)) {
        window_ = tavro::xtest::ToolOutput(
                      "xdotool", {"search", "--sync", "--onlyvisible", "--name", "Screen Saver Settings"})
                      .section('\n', 0, 0)
                      .trimmed();
    }
    bool opened() const { return !window_.isEmpty(); }
    void press(const char* key) { pressIn(window_, key); }
    ProgramRun& program() { return program_; }

    // Whether a message box stands over the dialog.
    bool messageShown() const { return !messageWindow().isEmpty(); }
    // Answers the message box with a key.
    void pressInMessage(const char* key) { pressIn(messageWindow(), key); }

private:
    static void pressIn(const QString& window, const char* key) {
        // No window manager runs here: the window gets the focus from us.
        tavro::xtest::RunTool("xdotool", {"windowfocus", "--sync", window});
        tavro::xtest::RunTool("xdotool", {"key", key});
    }
    QString messageWindow() const {
        const QStringList shown =
            tavro::xtest::ToolOutput("xdotool", {"search", "--onlyvisible", "--name", "Screen Saver Settings"})
                .split('\n', Qt::SkipEmptyParts);
        for (const QString& window : shown) {
            if (window.trimmed() != window_) return window.trimmed();
        }
        return {};
    }

    ProgramRun program_;
    QString window_;
};

}  // namespace tavro::reliability
