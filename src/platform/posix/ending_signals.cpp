/*
 * Turns process-ending signals into a readable pipe that an event loop can watch, and later ends
 * the process by the signal that came. The handler, the pipe and the caught number are shared by
 * the whole process and outlast the object, which only records which handlers it installed, so
 * that it resets no others.
 */
#include "platform/posix/ending_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace tavro {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_caught = 0;

// The first signal wins, and its number is stored before the byte wakes the loop. A full pipe may
// drop the byte, as it is readable already. errno is restored because the interrupted code may be
// about to read it.
void OnEndingSignal(int signalNumber) {
    if (g_caught == 0) g_caught = signalNumber;
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

std::vector<int> EndingNumbers() {
    std::vector<int> numbers{SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,  SIGUSR1, SIGUSR2,
                             SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,  SIGXCPU, SIGXFSZ,
                             SIGIO,   SIGPWR,  SIGSTKFLT};
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
    return numbers;
}

bool IsDefault(int signalNumber) {
    struct sigaction current {};
    // With SA_SIGINFO the handler sits in another field, so sa_handler alone proves nothing.
    return ::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
           (current.sa_flags & SA_SIGINFO) == 0;
}

void Install(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

std::span<const int> EndingSignals::Numbers() {
    static const std::vector<int> numbers = EndingNumbers();
    return numbers;
}

EndingSignals::EndingSignals() {
    // The pipe is made once and reused by later objects. Being non-blocking, it cannot stall the
    // handler when full, nor take() when empty.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    for (int number : Numbers()) {
        if (number >= static_cast<int>(std::size(installed_)) || !IsDefault(number)) continue;
        Install(number, OnEndingSignal);
        installed_[number] = true;
    }
}

EndingSignals::~EndingSignals() {
    for (int number : Numbers()) {
        if (number < static_cast<int>(std::size(installed_)) && installed_[number]) {
            Install(number, SIG_DFL);
        }
    }
}

int EndingSignals::readFd() const { return g_pipe[0]; }

// Stays true once a signal has come, because the caught number is never reset.
bool EndingSignals::take() {
    char buffer[64];
    while (g_pipe[0] >= 0 && ::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    return g_caught != 0;
}

int EndingSignals::Caught() { return g_caught; }

void EndingSignals::EndAsCaught() {
    if (g_caught != 0) EndBy(g_caught);
}

void EndingSignals::EndBy(int signalNumber) {
    // The show ended cleanly before this: a core of it would only fill the disk.
    const struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // A blocked signal would stay pending after raise, so it is unblocked once its default action
    // is back. Should raise return, the exit status follows the shell's convention: 143 for
    // SIGTERM, which is 15.
    Install(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

}  // namespace tavro
