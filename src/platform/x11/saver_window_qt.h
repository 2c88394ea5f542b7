#pragma once

#include <QWidget>

#include <memory>

#include "platform/ports/saver_services.h"
#include "platform/qt/qt_pointer_display.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/termination_signals.h"
#include "startup/saver_window.h"

namespace tavro {

class SaverInputFilter;
class ScreenHold;
class WheelButtonFilter;

// frmSaver on Qt: the frameless, stay-on-top, black window that covers the screen. It keeps its
// frame, hands its input, exit-timer ticks and close requests to the saver window's rules, and
// lends the stage that the show's text control goes into; the run itself is the saver's run
// sequence (startup/saver_run.h), which the composition root calls.
class SaverWindowQt final : public QWidget, public SaverWindowFrame {
public:
    explicit SaverWindowQt(const SaverServices& services);
    ~SaverWindowQt() override;

    void makeTopmost() override;
    void setBackgroundColour(std::int32_t colour) override;
    void coverScreen() override;
    void show() override;
    void requestClose() override;
    void waitUntilClosed() override;

    // The primary monitor's part of the window, where the show's text control goes.
    QWidget& stage() { return stage_; }
    SaverWindow& rules() { return rules_; }
    PointerDisplay& pointer() { return pointer_; }
    Timer& exitTimer() { return tmrExitNotify_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void followScreenSize();

    // The primary monitor's part of the window: the show's text is placed and sized on it as
    // on the whole screen, while the window itself blacks every monitor.
    QWidget stage_;
    RegistryLayer& registry_;
    QtPointerDisplay pointer_;
    QtTimer tmrExitNotify_{SaverWindow::kExitTimerMs};
    SaverWindow rules_;
    std::unique_ptr<SaverInputFilter> input_;
    std::unique_ptr<WheelButtonFilter> wheel_;
    std::unique_ptr<TerminationSignals> signals_;
    std::unique_ptr<ScreenHold> hold_;
    bool unloaded_ = false;
};

}  // namespace tavro
