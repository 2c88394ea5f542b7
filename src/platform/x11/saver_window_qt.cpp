/*
 * Covers the X screen with one window and feeds input, signals and timer ticks to the saver's
 * rules, which in turn act on the window. A stage widget inside it is kept to the primary monitor.
 * show() takes the keyboard and the screen hold, and an accepted close gives both back before the
 * rules' unload step runs. The unloaded_ flag makes that close final.
 */
#include "platform/x11/saver_window_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "platform/qt/saver_input_filter.h"
#include "platform/x11/foreign_window.h"
#include "platform/x11/primary_monitor.h"
#include "platform/x11/screen_hold.h"
#include "platform/x11/wheel_button_filter.h"
#include "platform/x11/x11_screen_metrics.h"
#include "platform/qt/twips.h"
#include "startup/password_flag.h"
#include "startup/registry_reader.h"
#include "startup/saver_caption.h"

namespace tavro {

namespace {

// Falls back to the whole root area when no monitor can be found, so the stage is not left empty.
QRect PrimaryMonitorOr(const QSize& root) {
    const QRect monitor = PrimaryMonitor();
    return monitor.isEmpty() ? QRect(QPoint(0, 0), root) : monitor;
}

}  // namespace

SaverWindowQt::SaverWindowQt(const SaverServices& services)
    : QWidget(nullptr),
      stage_(this),
      registry_(services.registry),
      rules_(SaverWindowParts{*this, pointer_, services.passwords, services.flags,
                              services.show.system, tmrExitNotify_,
                              [this] {
                                  // Read whenever the rules ask, so the registry value is not
                                  // fixed at construction.
                                  return ReadRegistryValue(registry_, kHkeyCurrentUser,
                                                           kDesktopSettingsKey,
                                                           kUsePasswordValueName);
                              },
                              0}) {
    setWindowTitle(QString::fromUtf8(kSaverWindowCaption));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    tmrExitNotify_.onTick([this] { rules_.tmrExitNotify_Timer(); });
    input_ = std::make_unique<SaverInputFilter>(rules_, *this, TwipsPerPixel());
    // Installed on the application, the filter sees the events of the stage and other widgets too.
    qApp->installEventFilter(input_.get());
    wheel_ = std::make_unique<WheelButtonFilter>([this] { rules_.Form_Click(); });
    signals_ = std::make_unique<TerminationSignals>([this] {
        rules_.requestTermination();
        // Closes directly only if the rules report a stop while tmrExitNotify_ is running;
        // otherwise this handler leaves the window open.
        if (rules_.stopRequested() && tmrExitNotify_.enabled()) requestClose();
    });
    if (auto* screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::geometryChanged, this, [this] { followScreenSize(); });
    }
}

SaverWindowQt::~SaverWindowQt() {
    if (qApp && input_) qApp->removeEventFilter(input_.get());
}

void SaverWindowQt::waitUntilClosed() {
    // The base show() is named outright, so this path takes neither the keyboard nor the hold.
    if (!isVisible()) QWidget::show();
    // If the window was closed before this point, the event loop is not entered at all.
    if (!unloaded_) QApplication::exec();
}

void SaverWindowQt::makeTopmost() {
    // Qt hides a widget whose window flags change, so a visible window must be shown again after
    // this.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

void SaverWindowQt::setBackgroundColour(std::int32_t colour) {
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    const QColor qcolour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qcolour);
    setPalette(palette);
    setAutoFillBackground(true);
}

// The whole X screen, every monitor of it, in the server's pixels (Qt measures in them here).
void SaverWindowQt::coverScreen() {
    // With two 1920x1080 monitors side by side the window is 3840x1080 and the stage 1920x1080.
    setGeometry(QRect(QPoint(0, 0), X11RootSize()));
    stage_.setGeometry(PrimaryMonitorOr(X11RootSize()));
}

void SaverWindowQt::followScreenSize() {
    if (!unloaded_) coverScreen();
}

void SaverWindowQt::show() {
    QWidget::show();
    raise();
    activateWindow();
    // Keys and the pointer belong to the saver while it covers the screen, whichever window
    // had the focus and whatever window comes up over it.
    grabKeyboard();
    hold_ = std::make_unique<ScreenHold>(QtXcbConnection());
    hold_->hold(static_cast<xcb_window_t>(winId()));
}

void SaverWindowQt::requestClose() {
    if (!unloaded_) close();
}

void SaverWindowQt::closeEvent(QCloseEvent* event) {
    // A further close is accepted without asking the rules again.
    if (unloaded_) {
        event->accept();
        return;
    }
    // True from the rules refuses the close, and the window and its grabs stay as they are.
    if (rules_.Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Set before Form_Unload(), so a requestClose() or a screen change during it does nothing.
    unloaded_ = true;
    tmrExitNotify_.setEnabled(false);
    releaseKeyboard();
    if (hold_) hold_->release();
    rules_.Form_Unload();
}

}  // namespace tavro
