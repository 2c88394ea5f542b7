/*
 * A socket notifier on the signal pipe's read end brings drain to the event loop, which runs the
 * callback once a signal has been taken.
 */
#include "platform/qt/termination_signals.h"

#include <utility>

namespace tavro {

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    // Without a readable pipe no notifier is made, and onSignal never runs.
    if (signals_.readFd() < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signals_.readFd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::drain);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::drain() {
    if (signals_.take() && onSignal_) onSignal_();
}

}  // namespace tavro
