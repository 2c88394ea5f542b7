#pragma once

// The Windows program under Wine on the test's own X server: one fresh Wine prefix per test
// program (a copy of the build's template), one persistent wineserver for it, and a keeper
// program that holds a hidden window for the whole run so that Wine's desktop never restarts
// between two programs. Programs run with their output in files: a pipe would stay open for as
// long as Wine's services run.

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
#include <memory>
#include <string>

namespace tavro::winetest {

inline QString Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

// The Windows build's folder (tavro.scr, the helper programs, the prefix template).
inline QString WindowsBuild() { return Env("TAVRO_WINDOWS_BUILD"); }
inline QString Scr() { return QDir(WindowsBuild()).filePath("tavro.scr"); }
inline QString WindowsProgram(const QString& name) {
    return QDir(WindowsBuild()).filePath(name + ".exe");
}

// A Linux path as Wine's Z: drive shows it.
inline QString WindowsPath(const QString& path) {
    return "Z:" + QDir::cleanPath(QDir(path).absolutePath()).replace('/', '\\');
}

inline void Pause(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

inline QString ScreenshotPath(const QString& name) {
    const QString folder = Env("TAVRO_SCREENSHOT_DIR");
    return QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(name + ".png");
}

class WineSession {
public:
    // display: the X server the programs show on; empty for the test's own.
    explicit WineSession(const QString& display = {}) {
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("WINEARCH", "win64");
        environment_.insert("WINEDEBUG", "-all");
        environment_.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        environment_.insert("WINEPREFIX", prefix());
        if (!display.isEmpty()) environment_.insert("DISPLAY", display);
        const QString support = Env("TAVRO_TEST_SUPPORT");
        const QString templateDir = QDir(WindowsBuild()).filePath("wine/template");
        // The template is made once per build (the unit tests under Wine make it too).
        QProcess make;
        make.start("bash", {"-c", ". \"$0\" && tavro_wine_template \"$1\"",
                            QDir(support).filePath("wine-prefix.sh"), templateDir});
        make.waitForFinished(180000);
        QProcess copy;
        copy.start("cp", {"-a", templateDir + "/.", prefix()});
        copy.waitForFinished(60000);
        ready_ = make.exitCode() == 0 && copy.exitCode() == 0 &&
                 QFile::exists(QDir(prefix()).filePath("system.reg"));
        if (!ready_) return;
        // One server for the whole session: it must not time out between two programs.
        runTool("wineserver", {"-p"});
        keeper_ = start(WindowsProgram("tavro_window_keeper"), {});
        Pause(500);
    }

    ~WineSession() {
        if (keeper_) keeper_->kill();
        runTool("wineserver", {"-k"});
        runTool("wineserver", {"-w"});
        if (keeper_) keeper_->waitForFinished(5000);
    }
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    bool ready() const { return ready_; }

    // Wine's debug channels for the programs started from now on ("+loaddll"; "-all" is quiet).
    void setDebugChannels(const QString& channels) { environment_.insert("WINEDEBUG", channels); }
    // The file that a started program's standard error (and so Wine's debug output) goes to.
    QString lastErrorLog() const { return scratch(QString("run-%1.err").arg(runs_)); }
    QString prefix() const { return folder_.filePath("prefix"); }
    QString scratch(const QString& name) const { return folder_.filePath(name); }

    // Starts a Windows program under Wine; its output goes to files of the session.
    std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment_);
        const QString log = scratch(QString("run-%1").arg(++runs_));
        process->setStandardOutputFile(log + ".out");
        process->setStandardErrorFile(log + ".err");
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(Wine(), QStringList{program} + arguments);
        process->waitForStarted(10000);
        return process;
    }

    // Runs a Windows program to its end; its exit code, or -1 when it did not end in time.
    int run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) {
        auto process = start(program, arguments);
        if (!process->waitForFinished(timeoutMs)) {
            process->kill();
            process->waitForFinished(5000);
            return -1;
        }
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    // A tool of the host (wineserver, xdotool) with the session's environment.
    int runTool(const QString& program, const QStringList& arguments, int timeoutMs = 30000) {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.setStandardErrorFile(QProcess::nullDevice());
        tool.start(program, arguments);
        if (!tool.waitForFinished(timeoutMs)) return -1;
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    QString toolOutput(const QString& program, const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(program, arguments);
        tool.waitForFinished(30000);
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }

    // Replaces the saver's stored settings with the values of a .reg text (REGEDIT4 lines
    // below the key's header, such as "\"Speed\"=\"5\"").
    bool importSettings(const QString& general, const QString& advanced) {
        const QString key =
            "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Orvanel Tavro SS";
        QString text = "REGEDIT4\r\n\r\n[-" + key + "]\r\n\r\n";
        if (!general.isEmpty()) text += "[" + key + "\\Settings - General]\r\n" + general + "\r\n";
        if (!advanced.isEmpty())
            text += "[" + key + "\\Settings - Advanced]\r\n" + advanced + "\r\n";
        const QString file = scratch("settings.reg");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return false;
        out.write(text.toUtf8());
        out.close();
        return run("regedit", {"/S", WindowsPath(file)}) == 0;
    }

    // The saver's stored settings as `reg export` writes them, in UTF-8.
    QString exportSettings() {
        const QString file = scratch("export.reg");
        QFile::remove(file);
        run("reg",
            {"export", "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Orvanel Tavro SS",
             WindowsPath(file), "/y"});
        QProcess iconv;
        iconv.start("iconv", {"-f", "UTF-16LE", "-t", "UTF-8", file});
        iconv.waitForFinished(10000);
        return QString::fromUtf8(iconv.readAllStandardOutput());
    }

    static QString Wine() {
        return QFile::exists("/usr/lib/wine/wine64") ? "/usr/lib/wine/wine64" : "wine";
    }

private:
    QTemporaryDir folder_;
    QProcessEnvironment environment_;
    bool ready_ = false;
    int runs_ = 0;
    std::unique_ptr<QProcess> keeper_;
};

// A suite whose tests share one Wine session; they skip where no Windows build was made.
class WineSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QFile::exists(Scr())) session = new WineSession();
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
    }
    void SetUp() override {
        if (session == nullptr)
            GTEST_SKIP() << "no Windows build at " << WindowsBuild().toStdString();
        ASSERT_TRUE(session->ready()) << "no Wine prefix";
    }

    static inline WineSession* session = nullptr;
};

}  // namespace tavro::winetest
