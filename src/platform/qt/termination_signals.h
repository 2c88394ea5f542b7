#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

#include "platform/posix/ending_signals.h"

namespace tavro {

// Turns every signal that would end the process (EndingSignals) into a call on the Qt thread:
// the pipe's notifier runs `onSignal` at the next pass of the event loop. The process is then
// ended by that signal once the show is over (EndingSignals::EndAsCaught in main).
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    void drain();

    std::function<void()> onSignal_;
    EndingSignals signals_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavro
