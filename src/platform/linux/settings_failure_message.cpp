#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <memory>

#include "platform/linux/linux_mode_host.h"
#include "platform/x11/display_check.h"

namespace tavro {
namespace {

void WriteToStandardError(const char* title, const char* text) {
    // The text's lines end in CR LF for the box; a terminal wants plain line feeds.
    const QString plain = QString::fromUtf8(text).remove(QLatin1Char('\r'));
    std::fprintf(stderr, "tavro: %s\n%s\n", title, plain.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

void LinuxModeHost::showSettingsFailureMessage(const MessageBoxRequest& message) {
    // The box's style is always the exclamation icon with one OK button.
    const char* title = message.title.c_str();
    const char* text = message.text.c_str();
    std::unique_ptr<QApplication> ownApplication;
    if (QCoreApplication::instance() == nullptr) {
        if (!WidgetDisplayAvailable()) {
            WriteToStandardError(title, text);
            return;
        }
        ownApplication = std::make_unique<QApplication>(argc_, argv_);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        WriteToStandardError(title, text);  // a program without widgets cannot show a box
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title), QString::fromUtf8(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // the leading blanks are part of the message
    box.exec();
}

}  // namespace tavro
