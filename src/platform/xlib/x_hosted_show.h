#pragma once

#include <memory>

#include "display/show.h"
#include "platform/ports/show_services.h"
#include "platform/xlib/loop_sleeper.h"
#include "platform/xlib/loop_timer.h"
#include "platform/xlib/signal_pipe.h"
#include "platform/xlib/x_show_controls.h"
#include "settings/show_options.h"

union _XEvent;

namespace tavro {

// The whole show, with the user's settings, drawn into a window a screen-saver host gave us
// (XScreenSaver's -root or -window-id): a black canvas of ours covers the host's window, and the
// text control's GL window covers the canvas. Input and locking are the host's: the pointer
// stays as it is, input passes through to the host's window and the resolution is never
// changed. The text is placed against the host window's size and placed anew when that
// changes. The show ends on SIGTERM or SIGINT, or when the host's window goes away.
class XHostedShow {
public:
    XHostedShow(XEventLoop& loop, unsigned long hostWindow, ShowOptions showOptions, double twipsPerPixel);
    ~XHostedShow();
    XHostedShow(const XHostedShow&) = delete;
    XHostedShow& operator=(const XHostedShow&) = delete;

    // Runs the show, with the services it is lent, until it is stopped. False when there was no
    // such window to draw into.
    bool run(const ShowServices& services);
    // Whether the host's window, and our GL window with it, went away.
    bool windowLost() const { return windowLost_; }
    // The stored key whose value stopped the settings load, "" when none did.
    std::string_view unreadSetting() const { return show_ ? show_->unreadSetting() : ""; }

private:
    void onEvent(_XEvent& event);
    void followHostWindow();
    void stop() { stopRequested_ = true; }
    void hostWindowGone();
    void followHostSize(int width, int height);

    XEventLoop& loop_;
    unsigned long hostWindow_;
    ShowOptions showOptions_;
    double twipsPerPixel_;
    int handlerId_ = 0;
    unsigned long canvas_ = 0;
    int hostWidth_ = 0;
    int hostHeight_ = 0;
    std::unique_ptr<XShowControls> controls_;
    std::unique_ptr<Show> show_;
    LoopPump pump_;
    SignalPipe signals_;
    LoopTimer hostWatch_;
    bool stopRequested_ = false;
    bool windowLost_ = false;
    LoopSleeper sleeper_;
};

}  // namespace tavro
