#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <memory>

#include "platform/linux/qt_dialogs.h"
#include "platform/qt/quiet_messages.h"

namespace tavro {

bool ShowQtFailureBox(int& argc, char** argv, const char* title, const char* text) {
    InstallQuietMessageHandler();
    std::unique_ptr<QApplication> ownApplication;
    if (QCoreApplication::instance() == nullptr) {
        ownApplication = std::make_unique<QApplication>(argc, argv);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;  // a program without widgets cannot show a box
    }
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(title), QString::fromUtf8(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // the leading blanks are part of the message
    box.exec();
    return true;
}

}  // namespace tavro
