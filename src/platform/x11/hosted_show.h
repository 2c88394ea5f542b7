#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <xcb/xcb.h>

#include "display/show.h"
#include "platform/qt/event_loop_sleeper.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_show_controls.h"
#include "platform/qt/resize_watch.h"
#include "platform/qt/termination_signals.h"
#include "platform/x11/foreign_window.h"
#include "platform/x11/lost_window_guard.h"

namespace tavro {

// The whole show, with the user's settings, drawn into a window a screen-saver host gave us
// (XScreenSaver's -root or -window-id). Input and locking are the host's: the pointer stays as
// it is, input passes through to the host's window and the resolution is never changed. The
// text is placed against the host window's size and placed anew when that changes. The show
// ends on SIGTERM or SIGINT, or when the host's window goes away.
class HostedShow {
public:
    HostedShow(xcb_window_t hostWindow, ShowOptions showOptions);
    ~HostedShow();
    HostedShow(const HostedShow&) = delete;
    HostedShow& operator=(const HostedShow&) = delete;

    // Runs the show, with the services it is lent, until it is stopped. False when there was
    // no such window to draw into.
    bool run(const ShowServices& services);
    // The widget the show draws in, inside the host's window.
    QWidget& canvas() { return canvas_; }
    // Whether the X server destroyed our window together with the host's.
    bool windowLost() const { return lostWindowGuard_ && lostWindowGuard_->windowLost(); }

private:
    void stop();
    void followHostWindow();

    xcb_window_t hostWindow_;
    ShowOptions showOptions_;
    QWidget canvas_;
    ForeignEmbedding embedding_;
    std::unique_ptr<QtShowControls> controls_;
    std::unique_ptr<Show> show_;
    std::unique_ptr<ResizeWatch> resizeWatch_;
    QtEventPump pump_;
    std::unique_ptr<LostWindowGuard> lostWindowGuard_;
    TerminationSignals signals_;
    QTimer hostWatch_;
    bool stopRequested_ = false;
    EventLoopSleeper sleeper_{stopRequested_};
};

}  // namespace tavro
