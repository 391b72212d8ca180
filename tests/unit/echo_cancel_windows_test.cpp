// The echo request's cancel on Windows: IcmpSendEcho2 with an event, and a
// wait that a cancel ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "net/echo_probe.h"
#include "net/ws2_base.h"

namespace norvane::net {
namespace {

using Clock = std::chrono::steady_clock;

TEST(EchoCancelTest, ACancelledProbeAsksNothing) {
    const CWS2Base base;
    ASSERT_TRUE(base.IsStarted());
    int error = -1;
    EXPECT_EQ(EchoProbe(inet_addr("127.0.0.1"), 2000, &error), 1);
    EchoCancel cancel;
    cancel.Cancel();
    EXPECT_EQ(EchoProbe(inet_addr("127.0.0.1"), 2000, &error, &cancel), 0);
    EXPECT_EQ(error, 0);
}

// In a lab, NORVANE_LAB_SILENT names a host that ignores echo requests.
TEST(EchoCancelTest, LabCancelEndsTheWaitLongBeforeTheTimeOut) {
    const char* silent = std::getenv("NORVANE_LAB_SILENT");
    if (silent == nullptr) {
        GTEST_SKIP() << "not in a lab";
    }
    const CWS2Base base;
    int error = -1;
    EXPECT_EQ(EchoProbe(inet_addr(silent), 300, &error), 0);
    EXPECT_EQ(error, kWsaEtimedout);

    EchoCancel cancel;
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel.Cancel();
    });
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(EchoProbe(inet_addr(silent), 5000, &error, &cancel), 0);
    const Clock::duration elapsed = Clock::now() - start;
    canceller.join();
    EXPECT_EQ(error, 0);
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
}

}  // namespace
}  // namespace norvane::net
