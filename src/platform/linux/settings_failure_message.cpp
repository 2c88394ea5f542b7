#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <memory>

#include "platform/linux/mode_entry.h"
#include "platform/x11/display_check.h"

namespace tavro::modes {
namespace {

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
        if (!WidgetDisplayAvailable()) {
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
