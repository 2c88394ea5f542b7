#include "platform/qt/quiet_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace tavro {
namespace {

constexpr const char* kStartUpRemarks[] = {
    "QStandardPaths: XDG_RUNTIME_DIR not set",
    "Could not find the Qt platform plugin \"wayland\"",
    "Ignoring XDG_SESSION_TYPE=wayland",
};

QtMessageHandler previousHandler = nullptr;
bool installed = false;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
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
