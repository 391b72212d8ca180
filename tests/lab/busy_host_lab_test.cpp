// The free address search against hosts that drop echo requests, and its
// cancel, on a virtual LAN.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "address/echo_prober.h"
#include "address/free_address_cli.h"
#include "address/search_ip_thread.h"
#include "net/echo_probe.h"
#include "net/neighbour.h"
#include "tests/lab/echo_probe_lab.h"

namespace norvane::address {
namespace {

using Clock = std::chrono::steady_clock;
using lab::EchoLab;

class BusyHostLab : public testing::Test {
protected:
    void SetUp() override {
        const std::string reason = lab::LabUnavailableReason();
        if (!reason.empty()) {
            GTEST_SKIP() << "lab test skipped: " << reason;
        }
        lab = std::make_unique<EchoLab>();
        ASSERT_TRUE(lab->Ready()) << "the lab could not be built";
        // The firewalled host drops echo requests in its input chain, as a
        // desktop firewall does, and still answers address resolution.
        ASSERT_TRUE(lab->Exec("silent", "sysctl -q -w net.ipv4.icmp_echo_ignore_all=0"));
        ASSERT_TRUE(lab->Exec("silent",
                              "echo 'table inet guard { chain input { type filter hook input "
                              "priority 0; icmp type echo-request drop; }; }' | nft -f -"));
    }

    std::unique_ptr<EchoLab> lab;
};

TEST_F(BusyHostLab, AHostThatDropsEchoButAnswersResolutionIsInUse) {
    const struct {
        const char* address;
        int result;
        int error;
        bool answered;  // the neighbour entry afterwards
    } cases[] = {
        {EchoLab::kLive, 1, 0, true},
        {EchoLab::kSilent, 0, 0, true},
        {EchoLab::kUnused, 0, net::kWsaEtimedout, false},
        {EchoLab::kReject, 0, 0, true},
    };
    ASSERT_TRUE(lab->InNamespace("host", [&] {
        const std::shared_ptr<EchoProber> prober = MakeSocketEchoProber();
        ASSERT_TRUE(prober->IsStarted());
        for (const auto& c : cases) {
            int error = -1;
            EXPECT_EQ(prober->EchoProbe(inet_addr(c.address), 1000, &error), c.result) << c.address;
            EXPECT_EQ(error, c.error) << c.address;
            EXPECT_EQ(net::LookUpNeighbour(inet_addr(c.address)) == net::NeighbourState::kAnswered,
                      c.answered)
                << c.address;
        }
        // The check of the address flow: the firewalled host's address is
        // not offered, the silent one is.
        const auto check = [](const char* address) {
            return SearchAddress(kCheckAddress, ntohl(inet_addr(address)), 0xFFFFFF00, 1, 1000,
                                 nullptr, MakeSocketEchoProber())
                .found;
        };
        EXPECT_EQ(check(EchoLab::kSilent), 0u);
        EXPECT_EQ(check(EchoLab::kUnused), ntohl(inet_addr(EchoLab::kUnused)));
    }));
}

class NullTarget : public platform::MessageTarget {
public:
    bool PostMessage(uint32_t, uintptr_t, intptr_t) override { return true; }
    bool WatchSocket(int, uint32_t) override { return false; }
    void UnwatchSocket(int) override {}
};

TEST_F(BusyHostLab, StopEndsTheWorkerLongBeforeItsRequestTimesOut) {
    ASSERT_TRUE(lab->InNamespace("host", [&] {
        NullTarget target;
        SearchParams params = MakeSearchParams(kCheckAddress, ntohl(inet_addr(EchoLab::kSilent)),
                                               0xFFFFFF00, 3, 4000);
        params.notifyWindow = &target;
        const auto worker = std::make_shared<CSearchIpThread>(params, MakeSocketEchoProber());
        ASSERT_TRUE(worker->CreateThread());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Clock::time_point stop = Clock::now();
        worker->Stop();
        EXPECT_TRUE(worker->WaitAndRelease(kWorkerWait));
        // Three requests of 4000 ms each would be waited out otherwise.
        EXPECT_LT(Clock::now() - stop, std::chrono::milliseconds(1000));
    }));
}

}  // namespace
}  // namespace norvane::address
