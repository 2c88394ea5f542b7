#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QString>

#include <X11/Xlib.h>

#include <cstdio>
#include <memory>

#include "platform/mode_entry.h"

namespace tavro::modes {
namespace {

// Qt ends the process when its platform cannot reach a display, so the X server is tried
// first. A platform named outright other than X11 (offscreen, wayland) is left to Qt.
bool DisplayCanBeOpened() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

void WriteToStandardError(const char* title, const char* text) {
    // The text's lines end in CR LF for the box; a terminal wants plain line feeds.
    const QString plain = QString::fromUtf8(text).remove(QLatin1Char('\r'));
    std::fprintf(stderr, "tavro: %s\n%s\n", title, plain.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

void ShowSettingsFailureMessage(ProgramArguments args, const char* title, const char* text) {
    std::unique_ptr<QApplication> ownApplication;
    if (QCoreApplication::instance() == nullptr) {
        if (!DisplayCanBeOpened()) {
            WriteToStandardError(title, text);
            return;
        }
        ownApplication = std::make_unique<QApplication>(args.argc, args.argv);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        WriteToStandardError(title, text);  // a program without widgets cannot show a box
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title), QString::fromUtf8(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // the leading blanks are part of the message
    box.exec();
}

}  // namespace tavro::modes
