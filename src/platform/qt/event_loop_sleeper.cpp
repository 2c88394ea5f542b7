/*
 * Runs a nested QEventLoop for a delay, ended by a single-shot timer or by wake(), which reaches
 * the loop through waiting_.
 */
#include "platform/qt/event_loop_sleeper.h"

#include <QTimer>

#include <algorithm>

namespace tavro {

void EventLoopSleeper::sleepMs(int milliseconds) {
    if (stopRequested_ && *stopRequested_) return;
    QEventLoop loop;
    waiting_ = &loop;
    QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    waiting_.clear();
}

void EventLoopSleeper::wake() {
    if (waiting_) waiting_->quit();
}

}  // namespace tavro
