/*
 * Blocks the calling thread for at least the given milliseconds, skipping the sleep for
 * non-positive values.
 */
#include "platform/portable/thread_sleeper.h"

#include <chrono>
#include <thread>

namespace tavro {

void ThreadSleeper::sleepMs(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tavro
