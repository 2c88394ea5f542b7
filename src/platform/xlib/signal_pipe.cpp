/*
 * Watches the signals' descriptor on the event loop; the callback runs as ordinary loop code, at
 * most once per drain.
 */
#include "platform/xlib/signal_pipe.h"

#include <utility>

#include "platform/xlib/x_event_loop.h"

namespace tavro {

SignalPipe::SignalPipe(XEventLoop& loop, std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (signals_.readFd() >= 0) loop.watch(signals_.readFd(), [this] { drain(); });
}

void SignalPipe::drain() {
    if (signals_.take() && onSignal_) onSignal_();
}

}  // namespace tavro
