#include "platform/xlib/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <utility>

#include "platform/xlib/x_event_loop.h"

namespace tavro {
namespace {

int g_pipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}

void Install(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

SignalPipe::SignalPipe(XEventLoop& loop, std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    loop.watch(g_pipe[0], [this] { drain(); });
    Install(SIGTERM, OnTerminationSignal);
    Install(SIGINT, OnTerminationSignal);
}

SignalPipe::~SignalPipe() {
    Install(SIGTERM, SIG_DFL);
    Install(SIGINT, SIG_DFL);
}

void SignalPipe::drain() {
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    if (onSignal_) onSignal_();
}

}  // namespace tavro
