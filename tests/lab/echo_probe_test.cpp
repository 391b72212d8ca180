/*
 * Runs EchoProbe over real sockets in a virtual LAN and checks its result, the stored error and,
 * in some tests, the time taken. The parameterised tests run once per SocketKind: SetUp builds a
 * lab for each test and sets which groups may open datagram echo sockets, then InHost probes on a
 * thread inside the host namespace, giving up cap_net_raw there if the kind asks for it. The test
 * thread keeps its own rights, so it can go on changing the lab between probes.
 */
#include <arpa/inet.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "net/echo_probe.h"
#include "tests/lab/echo_probe_lab.h"

namespace norvane::net {
namespace {

using Clock = std::chrono::steady_clock;
using lab::EchoLab;

// Drops cap_net_raw from the calling thread only (capabilities are per thread).
bool DropNetRawOnThisThread() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 spreads the capability bits over two 32-bit structures. Reading them first lets
    // capset change one bit and hand back the rest.
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    // CAP_NET_RAW is 13, so this clears bit 13 of data[0]. The kernel checks the effective set
    // when a raw socket is opened; the permitted set stays as it was.
    data[CAP_NET_RAW / 32].effective &= ~(1U << (CAP_NET_RAW % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// Counts for the whole process, including the descriptor the iterator itself holds on the
// directory, so only the difference between two calls means something.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

struct Outcome {
    int result = -1;
    int error = -1;
    Clock::duration elapsed{};
};

// Each kind of socket the probe can end up with.
struct SocketKind {
    const char* name;
    // First and last group id allowed to open ICMP datagram sockets; with the first above the
    // last, as in "1 0", no group is.
    const char* pingGroupRange;
    bool dropNetRaw;  // without it only a datagram socket can be opened
};

void PrintTo(const SocketKind& kind, std::ostream* out) {
    *out << kind.name;
}

class EchoProbeLabTest : public testing::TestWithParam<SocketKind> {
protected:
    void SetUp() override {
        const std::string reason = lab::LabUnavailableReason();
        if (!reason.empty()) {
            GTEST_SKIP() << "lab test skipped: " << reason;
        }
        lab = std::make_unique<EchoLab>();
        ASSERT_TRUE(lab->Ready()) << "the lab could not be built";
        ASSERT_TRUE(lab->Exec("host", std::string("sysctl -q -w net.ipv4.ping_group_range='") +
                                          GetParam().pingGroupRange + "'"));
    }

    // Runs `work` inside the host namespace with the parameter's rights.
    void InHost(const std::function<void()>& work) {
        // Starts true because the raw kind drops nothing. A failed assertion below leaves only
        // this helper, not the calling test; Probe then returns its initial -1 values.
        bool dropped = true;
        ASSERT_TRUE(lab->InNamespace("host", [&] {
            if (GetParam().dropNetRaw && !DropNetRawOnThisThread()) {
                dropped = false;
                return;
            }
            work();
        }));
        ASSERT_TRUE(dropped);
    }

    Outcome Probe(const char* address, uint32_t timeoutMs) {
        Outcome outcome;
        InHost([&] {
            // Taken inside the work, so starting the thread and entering the namespace do not
            // count.
            const Clock::time_point start = Clock::now();
            outcome.result = EchoProbe(inet_addr(address), timeoutMs, &outcome.error);
            outcome.elapsed = Clock::now() - start;
        });
        return outcome;
    }

    std::unique_ptr<EchoLab> lab;
};

TEST_P(EchoProbeLabTest, LiveApplianceAnswers) {
    const Outcome outcome = Probe(EchoLab::kLive, 2000);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.error, 0);
}

TEST_P(EchoProbeLabTest, SilentApplianceTimesOutAfterTheTimeOut) {
    const Outcome outcome = Probe(EchoLab::kSilent, 500);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.error, kWsaEtimedout);
    EXPECT_GE(outcome.elapsed, std::chrono::milliseconds(500));
}

TEST_P(EchoProbeLabTest, HostUnreachableFromTheApplianceIsNotATimeOut) {
    const Outcome outcome = Probe(EchoLab::kReject, 2000);
    // Result 0 alone is ambiguous; the error separates silence (kWsaEtimedout) from a refusal that
    // did arrive (0).
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.error, 0);
}

TEST_P(EchoProbeLabTest, FaultsOfThisComputerAreNotATimeOut) {
    // Each refuses the request on the host itself; the first with the very
    // message that a failed address resolution gives. None may make the
    // address look free.
    const struct {
        const char* name;
        const char* setUp;
        const char* tearDown;
    } cases[] = {
        {"own firewall rejects",
         "echo 'table inet guard { chain out { type filter hook output priority 0; "
         "icmp type echo-request reject with icmp type host-unreachable; }; }' | nft -f -",
         "nft delete table inet guard"},
        {"own firewall drops",
         "echo 'table inet guard { chain out { type filter hook output priority 0; "
         "icmp type echo-request drop; }; }' | nft -f -",
         "nft delete table inet guard"},
        {"unreachable route", "ip route add unreachable 10.77.0.99/32",
         "ip route del unreachable 10.77.0.99/32"},
        {"prohibit route", "ip route add prohibit 10.77.0.99/32",
         "ip route del prohibit 10.77.0.99/32"},
    };
    for (const auto& c : cases) {
        // One fault at a time: each is removed before the next is set up. The checks in between do
        // not end the test, so the removal is still reached.
        ASSERT_TRUE(lab->Exec("host", c.setUp)) << c.name;
        const Outcome outcome = Probe(EchoLab::kUnused, 2000);
        EXPECT_EQ(outcome.result, 0) << c.name;
        EXPECT_EQ(outcome.error, 0) << c.name;
        ASSERT_TRUE(lab->Exec("host", c.tearDown)) << c.name;
    }
    // Without them the same address is silent again.
    EXPECT_EQ(Probe(EchoLab::kUnused, 1000).error, kWsaEtimedout);
}

TEST_P(EchoProbeLabTest, UnusedAddressTimesOut) {
    const Outcome outcome = Probe(EchoLab::kUnused, 1000);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.error, kWsaEtimedout);
}

TEST_P(EchoProbeLabTest, UnusedAddressWithFastResolutionTimesOutAtOnce) {
    // One solicitation with a 100 ms wait: address resolution gives up after about 0.1 s, far
    // inside the 10 s time-out.
    ASSERT_TRUE(lab->Exec("host",
                          "sysctl -q -w net.ipv4.neigh.eth0.mcast_solicit=1 "
                          "net.ipv4.neigh.eth0.retrans_time_ms=100"));
    const Outcome outcome = Probe(EchoLab::kUnused, 10000);
    EXPECT_EQ(outcome.result, 0);
    // A host-unreachable sent by the appliance at kReject gives 0; one from the host's own failed
    // resolution counts as a time-out.
    EXPECT_EQ(outcome.error, kWsaEtimedout);
    // Our own stack's host-unreachable ends the wait, long before the time-out.
    EXPECT_LT(outcome.elapsed, std::chrono::milliseconds(5000));
}

TEST_P(EchoProbeLabTest, CancelEndsTheWaitLongBeforeTheTimeOut) {
    InHost([] {
        EchoCancel cancel;
        int error = -1;
        std::thread canceller([&cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancel.Cancel();
        });
        const Clock::time_point start = Clock::now();
        const int result = EchoProbe(inet_addr(EchoLab::kSilent), 5000, &error, &cancel);
        const Clock::duration elapsed = Clock::now() - start;
        // Joined before `cancel` goes out of scope, as the thread uses it; destroying a
        // std::thread that is still joinable ends the program.
        canceller.join();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(error, 0);
        EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
        // A cancel holds for every later request.
        EXPECT_EQ(EchoProbe(inet_addr(EchoLab::kLive), 2000, &error, &cancel), 0);
        EXPECT_EQ(error, 0);
    });
}

TEST_P(EchoProbeLabTest, WithoutErrorPointerTheResultsStay) {
    InHost([] {
        EXPECT_EQ(EchoProbe(inet_addr(EchoLab::kLive), 2000, nullptr), 1);
        EXPECT_EQ(EchoProbe(inet_addr(EchoLab::kSilent), 100, nullptr), 0);
        EXPECT_EQ(EchoProbe(inet_addr(EchoLab::kReject), 2000, nullptr), 0);
    });
}

TEST_P(EchoProbeLabTest, RepeatedCallsLeaveNoOpenSockets) {
    InHost([] {
        const int before = OpenDescriptors();
        // Ten rounds of three endings make 30 probes; a socket left open by just one ending would
        // still raise the count by 10.
        for (int i = 0; i < 10; ++i) {
            int error = -1;
            EXPECT_EQ(EchoProbe(inet_addr(EchoLab::kLive), 2000, &error), 1);
            EXPECT_EQ(EchoProbe(inet_addr(EchoLab::kSilent), 20, &error), 0);
            EXPECT_EQ(EchoProbe(inet_addr(EchoLab::kReject), 2000, &error), 0);
        }
        EXPECT_EQ(OpenDescriptors(), before);
    });
}

// Each kind leaves one way open: Datagram admits groups 0 to 2147483647 but drops the capability,
// Raw admits no group but keeps it. The names become part of the test names.
INSTANTIATE_TEST_SUITE_P(Sockets, EchoProbeLabTest,
                         testing::Values(SocketKind{"Datagram", "0 2147483647", true},
                                         SocketKind{"Raw", "1 0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EchoProbePermissionLabTest, NeitherSocketAllowedIsReportedAsSuch) {
    const std::string reason = lab::LabUnavailableReason();
    if (!reason.empty()) {
        GTEST_SKIP() << "lab test skipped: " << reason;
    }
    EchoLab lab;
    ASSERT_TRUE(lab.Ready());
    ASSERT_TRUE(lab.Exec("host", "sysctl -q -w net.ipv4.ping_group_range='1 0'"));
    int result = -1;
    int error = -1;
    bool dropped = false;
    ASSERT_TRUE(lab.InNamespace("host", [&] {
        // The probe runs even if the drop failed, so `dropped` is asserted first: with the
        // capability kept, a raw socket could still be opened.
        dropped = DropNetRawOnThisThread();
        result = EchoProbe(inet_addr(EchoLab::kLive), 2000, &error);
    }));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, kEchoNotPermitted);
}

}  // namespace
}  // namespace norvane::net
