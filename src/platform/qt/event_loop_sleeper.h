#pragma once

#include <QEventLoop>
#include <QPointer>

#include "platform/ports/sleeper.h"

namespace tavro {

// A frame delay slept inside Qt's event loop: events and timers run during the wait, and a stop
// (a signal, the host's window gone) ends even the slowest speed's second-long wait at once.
class EventLoopSleeper final : public Sleeper {
public:
    EventLoopSleeper() = default;
    // The wait is skipped, or cut short by wake(), once stopRequested is set.
    explicit EventLoopSleeper(const bool& stopRequested) : stopRequested_(&stopRequested) {}

    void sleepMs(int milliseconds) override;
    // Ends the wait in progress; called by whoever sets stopRequested.
    void wake();

private:
    const bool* stopRequested_ = nullptr;
    QPointer<QEventLoop> waiting_;
};

}  // namespace tavro
