#include "platform/qt/quiet_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

#include "platform/posix/lost_x_server.h"

namespace tavro {
namespace {

constexpr const char* kStartUpRemarks[] = {
    "QStandardPaths: XDG_RUNTIME_DIR not set",
    "Could not find the Qt platform plugin \"wayland\"",
    "Ignoring XDG_SESSION_TYPE=wayland",
};

QtMessageHandler previousHandler = nullptr;
bool installed = false;

// What Qt's xcb layer says, from its event reader or its Xlib I/O error handler, just before it
// exits through Xlib's own three lines or the driver's teardown.
constexpr const char kBrokenConnection[] = "The X11 connection broke";

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String(kBrokenConnection))) EndForLostXServer();
    if (type != QtFatalMsg && IsStartUpRemark(message.toLocal8Bit().constData())) return;
    if (previousHandler) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    }
}

}  // namespace

bool IsStartUpRemark(const char* message) {
    if (message == nullptr) return false;
    for (const char* remark : kStartUpRemarks) {
        if (std::strstr(message, remark) != nullptr) return true;
    }
    return false;
}

void InstallQuietMessageHandler() {
    if (installed) return;
    installed = true;
    previousHandler = qInstallMessageHandler(QuietHandler);
}

}  // namespace tavro
