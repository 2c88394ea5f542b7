// The window timer on a real Qt event loop, held to the rules every window timer keeps.
#include "platform/qt/qt_timer.h"

#include <QCoreApplication>

#include <chrono>

#include "support/form_timer_rules.h"

namespace tavro {
namespace {

struct QtTimerKind {
    using TimerType = QtTimer;
    using Stamp = std::chrono::steady_clock::time_point;

    static void Prepare() {
        static int argc = 1;
        static char name[] = "qt_timer_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    static void PumpOnce() { QCoreApplication::processEvents(); }
    static Stamp Now() { return std::chrono::steady_clock::now(); }
    static double MsBetween(Stamp from, Stamp to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }
};

using namespace tavro::testing;  // the rules' suite and its registration
INSTANTIATE_TYPED_TEST_SUITE_P(QtTimer, FormTimerRules, QtTimerKind);

}  // namespace
}  // namespace tavro
