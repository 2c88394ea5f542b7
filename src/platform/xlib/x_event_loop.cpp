/*
 * Runs X events, due timers and posted tasks in passes on one thread and sleeps in ppoll between
 * them. runUntil alternates processPending with wait; wait calls the descriptor callbacks itself,
 * while X events and timers that end the sleep are left to the next pass. Callbacks may change the
 * lists being served, so the walks go over copies or swapped-out lists.
 */
#include "platform/xlib/x_event_loop.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include "platform/xlib/loop_timer.h"

namespace tavro {

int XEventLoop::addEventHandler(EventHandler handler) {
    handlers_.push_back({nextHandlerId_, std::move(handler)});
    // Ids start at 1, so a holder can keep 0 for no handler.
    return nextHandlerId_++;
}

void XEventLoop::removeEventHandler(int id) {
    std::erase_if(handlers_, [id](const Handler& handler) { return handler.id == id; });
}

void XEventLoop::watch(int fd, std::function<void()> onReadable) {
    watches_.push_back({fd, std::move(onReadable)});
}

void XEventLoop::post(std::function<void()> task) { posted_.push_back(std::move(task)); }

void XEventLoop::arm(LoopTimer& timer) {
    if (timer.armed_) return;
    timer.armed_ = true;
    armed_.push_back(&timer);
}

void XEventLoop::disarm(LoopTimer& timer) {
    if (!timer.armed_) return;
    timer.armed_ = false;
    std::erase(armed_, &timer);
}

void XEventLoop::processPending() {
    dispatchXEvents();
    runDueTimers();
    runPosted();
    // Requests made by timers and tasks may still sit in Xlib's buffer; without the flush they
    // could stay there while ppoll sleeps.
    if (display_) XFlush(display_);
}

void XEventLoop::dispatchXEvents() {
    if (!display_) return;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // A handler may remove handlers (a window that closes); the copy keeps the walk valid.
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& handler : handlers) handler.handle(event);
    }
}

void XEventLoop::runDueTimers() {
    const Clock::time_point now = Clock::now();
    std::vector<LoopTimer*> due;
    for (LoopTimer* timer : armed_) {
        if (timer->due() <= now) due.push_back(timer);
    }
    std::sort(due.begin(), due.end(), [](LoopTimer* a, LoopTimer* b) { return a->due() < b->due(); });
    // Membership in armed_ is tested before due() is read, because the pointer may dangle by then.
    for (LoopTimer* timer : due) {
        // An earlier tick may have switched this one off or destroyed it.
        if (std::find(armed_.begin(), armed_.end(), timer) != armed_.end() && timer->due() <= now) timer->fire();
    }
}

void XEventLoop::runPosted() {
    std::vector<std::function<void()>> tasks;
    // The queue is emptied first, so a task posted by a task waits for the next pass and cannot
    // upset this walk.
    tasks.swap(posted_);
    for (auto& task : tasks) task();
}

void XEventLoop::runUntil(Clock::time_point deadline, const std::function<bool()>& stop) {
    for (;;) {
        processPending();
        // Tested after the pass, so even a deadline already past gets one full pass.
        if ((stop && stop()) || Clock::now() >= deadline) return;
        wait(deadline);
    }
}

// Until `until`, the next timer's due moment, an X event or a watched descriptor, whichever
// comes first; not at all while tasks are posted or Xlib already holds events it has read.
void XEventLoop::wait(Clock::time_point until) {
    if (!posted_.empty()) return;
    if (display_ && XEventsQueued(display_, QueuedAlready) > 0) return;
    for (const LoopTimer* timer : armed_) until = std::min(until, timer->due());
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return;
    std::vector<pollfd> fds;
    if (display_) fds.push_back({ConnectionNumber(display_), POLLIN, 0});
    for (const Watch& watch : watches_) fds.push_back({watch.fd, POLLIN, 0});
    // With 1.25 s left, tv_sec is 1 and tv_nsec 250000000.
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    const timespec timeout{static_cast<time_t>(nanoseconds / 1'000'000'000),
                           static_cast<long>(nanoseconds % 1'000'000'000)};
    // Zero is a timeout and a negative result an error, such as an interrupting signal; either way
    // runUntil makes another pass and checks its deadline again.
    if (ppoll(fds.data(), fds.size(), &timeout, nullptr) <= 0) return;
    // With a display, fds[0] is the X connection and watch i sits at i + 1.
    const std::size_t first = display_ ? 1 : 0;
    const std::vector<Watch> watches = watches_;
    for (std::size_t i = 0; i < watches.size(); ++i) {
        if (fds[first + i].revents & (POLLIN | POLLHUP | POLLERR)) watches[i].onReadable();
    }
}

}  // namespace tavro
