/*
 * Shows the settings failure message as a real message box and checks its title, text, icon and
 * buttons. The call that shows the box blocks, so a timer started beforehand fires while the box
 * is open, copies what it sees into a SeenBox and clicks OK. That lets the call return, and the
 * test then compares the copy with the expected values.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "platform/linux/linux_mode_host.h"
#include "startup/settings_failure_message.h"

namespace tavro {
namespace {

struct SeenBox {
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Stays empty unless TAVRO_SCREENSHOT_DIR is set.
    QString screenshot;
};

// Looks for the modal box every 50 ms, notes what it shows, takes a picture and presses OK.
void WatchForTheBox(SeenBox& seen) {
    // Owned by qApp, so the application must already exist. seen is captured by reference and must
    // live for as long as the timer can fire.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&seen, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        // Stopped first so that the box is noted and clicked once.
        timer->stop();
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        if (const char* folder = std::getenv("TAVRO_SCREENSHOT_DIR")) {
            seen.screenshot = QString::fromLocal8Bit(folder) + "/settings_failure_message.png";
            // Window 0 stands for the whole screen.
            QGuiApplication::primaryScreen()->grabWindow(0).save(seen.screenshot);
        }
        box->button(QMessageBox::Ok)->click();
    });
    timer->start(50);
    // Never wait for ever: a box that does not come up fails the test instead of hanging it.
    QTimer::singleShot(10000, qApp, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
}

TEST(SettingsFailureMessageOnX, ShowsTheBoxWithItsTitleTextIconAndOneOkButton) {
    int argc = 1;
    char name[] = "settings_failure_message_xtest";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    SeenBox seen;
    WatchForTheBox(seen);

    const MessageBoxRequest message = SettingsFailureMessage();
    LinuxModeHost(argc, argv, TAVRO_DIALOG_MODULE).showSettingsFailureMessage(message);

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title.toStdString(), "Unable to Display Screen Saver Settings");
    EXPECT_EQ(seen.text.toStdString(),
              "     Either your computer is missing one or more required\r\n"
              "software components or it does not have enough available\r\n"
              "      memory to display the settings for this Screen Saver.");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(seen.screenshot.isEmpty());
}

}  // namespace
}  // namespace tavro
