/*
 * Starts the saver under a temporary configuration folder and watches it from outside through
 * xdotool, xwininfo and ImageMagick's import. A test constructs SaverProcess, calls start(), waits
 * with SaverWindowAppears, and only then sends input, takes a screenshot or asks for the root
 * size. The helpers block until their tool ends or a time limit passes, so no Qt event loop is
 * needed. When a test uses a nested server, the same display name must go to SaverProcess and to
 * each helper, since an empty one means the inherited DISPLAY.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

// Runs the built program as a child process with a settings folder of its own, and drives the
// X server it runs on with the usual command-line tools.
namespace tavro::xtest {

// An unset TAVRO_BINARY gives an empty name, which makes the assertion in start() fail.
inline QString Binary() {
    const char* path = std::getenv("TAVRO_BINARY");
    return path ? QString::fromLocal8Bit(path) : QString();
}

inline QString ScreenshotPath(const QString& name) {
    const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR");
    return QDir(folder ? QString::fromLocal8Bit(folder) : QDir::tempPath()).filePath(name + ".png");
}

// Runs a tool against `display` (empty: the test's own) and waits for it.
inline int RunTool(const QString& program, const QStringList& arguments,
                   const QString& display = {}) {
    QProcess tool;
    if (!display.isEmpty()) {
        // setProcessEnvironment replaces the whole inherited environment, so the system's
        // variables are copied first; with DISPLAY alone the tool would lose PATH and the rest.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        tool.setProcessEnvironment(environment);
    }
    tool.start(program, arguments);
    // A tool that cannot start, runs past ten seconds or crashes yields -1, which no ordinary exit
    // status on Unix equals.
    if (!tool.waitForFinished(10000)) return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Returns standard output only and ignores the exit status, so a tool that fails to start gives an
// empty string.
inline QString ToolOutput(const QString& program, const QStringList& arguments,
                          const QString& display = {}) {
    QProcess tool;
    if (!display.isEmpty()) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display);
        tool.setProcessEnvironment(environment);
    }
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

inline QImage Screenshot(const QString& name, const QString& display = {}) {
    const QString path = ScreenshotPath(name);
    RunTool("import", {"-window", "root", path}, display);
    // A file that cannot be read gives a null image of size 0x0, which the callers' size checks
    // catch.
    return QImage(path);
}

inline QSize RootSize(const QString& display = {}) {
    const QString info = ToolOutput("xwininfo", {"-root"}, display);
    const auto number = [&](const QString& label) {
        const int at = info.indexOf(label);
        // Takes the rest of the label's line: from "Width: 1024" it cuts " 1024", trims it and
        // gets 1024. A missing label or unreadable number becomes 0.
        return at < 0 ? 0 : info.mid(at + label.size()).section('\n', 0, 0).trimmed().toInt();
    };
    return {number("Width:"), number("Height:")};
}

inline void Pause(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

class SaverProcess {
public:
    // settingsText: the INI file's content; empty for no file at all (a first run).
    explicit SaverProcess(const QString& settingsText = {}, const QString& display = {}) {
        // Without a file the folder is still private and empty, so the user's own settings are not
        // picked up.
        if (!settingsText.isEmpty()) {
            QDir(folder_.path()).mkpath("tavro");
            QFile file(folder_.filePath("tavro/tavro.ini"));
            if (file.open(QIODevice::WriteOnly)) file.write(settingsText.toUtf8());
        }
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", folder_.path());
        if (!display.isEmpty()) environment.insert("DISPLAY", display);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    // Keeps a saver from outliving a test that returned early on a fatal assertion. The kill is
    // SIGKILL, so the program gets no chance to clean up after itself.
    ~SaverProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    void start() {
        process_.start(Binary(), {"/s"});
        // A fatal assertion returns from start() only; the calling test carries on to its next
        // statement.
        ASSERT_TRUE(process_.waitForStarted(5000)) << Binary().toStdString();
    }

    // False on a timeout, and also when the end was already noticed by an earlier call.
    bool finishesWithin(int milliseconds) { return process_.waitForFinished(milliseconds); }
    bool running() const { return process_.state() == QProcess::Running; }
    int exitCode() const { return process_.exitCode(); }
    // Meaningful only once the process has ended; death by a signal makes it false.
    bool exitedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
    // Zero when no process runs, and ::kill takes 0 as the caller's own process group, so read it
    // only while the saver is running.
    qint64 pid() const { return process_.processId(); }

private:
    // Declared before process_ and so destroyed after it: the folder outlasts the process that
    // uses it.
    QTemporaryDir folder_;
    QProcess process_;
};

// Waits until the saver's window exists on the display.
inline bool SaverWindowAppears(int timeoutMs, const QString& display = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // xdotool search exits with 0 only if a window matches, and the anchored pattern rejects
        // longer titles. The deadline is checked between attempts, so one slow run can overshoot
        // it.
        if (RunTool("xdotool", {"search", "--name", "^Calderin Tavro Main$"}, display) == 0) {
            return true;
        }
        Pause(20);
    }
    return false;
}

}  // namespace tavro::xtest
