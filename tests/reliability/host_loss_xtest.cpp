// The preview's host takes its window away, or asks the picture to close, a hundred times in a
// row: every preview must end at once, be reaped, and have burnt little processor time.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/x11/host_window_support.h"
#include "program_run.h"

namespace tavro::reliability {
namespace {

using tavro::testing::HostWindow;
using tavro::testing::XConnection;

constexpr int kRounds = 100;
constexpr milliseconds kFirstPicture{15000};
constexpr milliseconds kPromptEnd{500};
// A preview draws a small picture every 100 ms; start-up under the software renderer costs
// the most. A process spinning in a loop after its window went would burn its whole life.
constexpr milliseconds kMostCpuPerPreview{1500};

std::optional<xcb_window_t> WaitForPicture(const XConnection& x, const HostWindow& host,
                                           ProgramRun& program) {
    std::optional<xcb_window_t> picture;
    WaitUntil(
        [&] {
            const auto children = x.children(host.id());
            if (!children.empty() && x.viewable(children.front())) picture = children.front();
            return picture.has_value() || !program.running();
        },
        kFirstPicture, milliseconds(10));
    return picture;
}

TEST(HostLoss, AHundredPreviewsClosedOrDestroyedEachEndAtOnceAndLeaveNothingBehind) {
    XConnection x;
    ASSERT_TRUE(x.ok()) << "no X server";
    UserFolders folders;
    long slowestEndMs = 0, mostCpuMs = 0, totalCpuMs = 0;
    int ended = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto host = std::make_unique<HostWindow>(x, 10, 10, 152, 112);
        ProgramRun program({"/p", std::to_string(host->id())}, folders.environment());
        const auto picture = WaitForPicture(x, *host, program);
        ASSERT_TRUE(picture) << "no picture in the host's window";
        // Vary the moment: at once, or after a few frames.
        std::this_thread::sleep_for(milliseconds(40 * (round % 5)));
        const auto asked = Clock::now();
        if (round % 2 == 0) {
            host->destroy();
        } else {
            x.sendCloseRequest(*picture);
        }
        ASSERT_TRUE(program.endsWithin(kPromptEnd))
            << (round % 2 == 0 ? "destroyed" : "closed") << ": still running "
            << std::chrono::duration_cast<milliseconds>(Clock::now() - asked).count()
            << " ms on";
        const long endMs =
            std::chrono::duration_cast<milliseconds>(Clock::now() - asked).count();
        slowestEndMs = std::max(slowestEndMs, endMs);
        EXPECT_TRUE(program.exitedNormally()) << "ended by signal " << program.status() - 128;
        EXPECT_EQ(program.status(), 0);
        EXPECT_LE(program.cpuTime(), kMostCpuPerPreview);
        mostCpuMs = std::max<long>(mostCpuMs, program.cpuTime().count());
        totalCpuMs += program.cpuTime().count();
        ++ended;
        EXPECT_TRUE(ChildrenLeft().empty()) << ChildrenLeft().front();
    }
    EXPECT_TRUE(ChildrenLeft().empty());
    std::printf("previews ended: %d of %d; slowest end %ld ms after the host's act; CPU time "
                "per preview: most %ld ms, mean %ld ms\n",
                ended, kRounds, slowestEndMs, mostCpuMs, ended ? totalCpuMs / ended : 0);
}

}  // namespace
}  // namespace tavro::reliability
