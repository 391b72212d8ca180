// Which addresses an action or a set-address request may take, without a
// network.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "address/address_refusal.h"
#include "address/search_ip_thread.h"
#include "net/neighbour.h"
#include "net/usable_address.h"
#include "protocol/device_record.h"
#include "tests/support/fixed_net_info_source.h"

namespace norvane::address {
namespace {

using net::ActionAddress;

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// eth0 with two networks, eth1 on a /31 (no broadcast address of its own).
net::FixedSource Adapters() {
    net::FixedSource source;
    net::AdapterFacts eth0 = net::Adapter("eth0", {2, 0, 0, 0, 0, 1}, "10.1.0.5", "255.255.255.0");
    // A second network on the same adapter, and not a /24: the mask ends it at 192.168.7.127. So
    // the rows expect .127 to be its broadcast and .255, in the other half, to be an ordinary
    // host.
    eth0.addresses.push_back({"192.168.7.9", "255.255.255.128"});
    source.adapters = {eth0,
                       net::Adapter("eth1", {2, 0, 0, 0, 0, 2}, "172.16.0.1", "255.255.255.254")};
    return source;
}

TEST(ActionAddressTest, OnlyAnotherHostsUnicastAddressIsUsable) {
    net::FixedSource source = Adapters();
    const struct {
        uint32_t address;
        ActionAddress use;
        const char* says;
    } cases[] = {
        {0, ActionAddress::kUnspecified, "0.0.0.0 is no host's address"},
        {0xFFFFFFFF, ActionAddress::kLimitedBroadcast, "broadcast address of every network"},
        {Ip(224, 0, 0, 1), ActionAddress::kMulticast, "224.0.0.1 is a multicast address"},
        {Ip(239, 255, 255, 250), ActionAddress::kMulticast, "multicast"},
        {Ip(127, 0, 0, 1), ActionAddress::kLoopback, "127.0.0.1 is a loopback address"},
        {Ip(127, 8, 8, 8), ActionAddress::kLoopback, "loopback"},
        {Ip(10, 1, 0, 255), ActionAddress::kDirectedBroadcast,
         "10.1.0.255 is the broadcast address of the local network 10.1.0.0/24"},
        {Ip(192, 168, 7, 127), ActionAddress::kDirectedBroadcast,
         "the local network 192.168.7.0/25"},
        {Ip(10, 1, 0, 5), ActionAddress::kOwnAddress, "10.1.0.5 is an address of this computer"},
        {Ip(192, 168, 7, 9), ActionAddress::kOwnAddress, "of this computer"},
        {Ip(172, 16, 0, 1), ActionAddress::kOwnAddress, "of this computer"},
        // Hosts: on a /31 both addresses are; another network's broadcast
        // is not ours to know.
        {Ip(172, 16, 0, 0), ActionAddress::kUsable, ""},
        {Ip(10, 1, 0, 11), ActionAddress::kUsable, ""},
        {Ip(192, 168, 7, 255), ActionAddress::kUsable, ""},
        {Ip(8, 8, 8, 8), ActionAddress::kUsable, ""},
        {Ip(223, 255, 255, 254), ActionAddress::kUsable, ""},
    };
    for (const auto& c : cases) {
        const std::string shown = protocol::DottedAddress(c.address);
        EXPECT_EQ(net::ClassifyActionAddress(c.address, source.adapters), c.use) << shown;
        const std::string why = net::RefuseActionAddress(c.address, source);
        // An empty fragment needs its own comparison, since find("") succeeds at position 0 in any
        // text and would let a refusal pass.
        if (*c.says == '\0') {
            EXPECT_EQ(why, "") << shown;
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << shown << ": " << why;
        }
    }
}

TEST(ApplianceAddressTest, AddressesThatCutTheApplianceOffAreRefused) {
    const std::vector<net::LocalNetwork> networks = net::LocalNetworksOf(Adapters().adapters);
    const uint32_t kMask24 = Ip(255, 255, 255, 0);
    const struct {
        uint32_t address, mask, gateway;
        const char* says;  // empty: may be sent
    } cases[] = {
        {Ip(10, 1, 0, 77), kMask24, Ip(10, 1, 0, 254), ""},
        {Ip(10, 1, 0, 77), kMask24, 0, ""},
        {Ip(10, 1, 0, 77), Ip(255, 255, 0, 0), 0, ""},
        {Ip(10, 1, 0, 0), kMask24, 0, "10.1.0.0 is the address of the network 10.1.0.0/24 itself"},
        {Ip(10, 1, 0, 255), kMask24, 0, "10.1.0.255 is the broadcast address of 10.1.0.0/24"},
        // Under a wider mask still the local network's own ends.
        {Ip(10, 1, 0, 255), Ip(255, 255, 0, 0), 0, "broadcast address of the local network"},
        {0xFFFFFFFF, 0xFFFFFFFF, 0, "255.255.255.255 is the broadcast address of every network"},
        {Ip(224, 0, 0, 1), kMask24, 0, "224.0.0.1 is a multicast address"},
        {Ip(127, 0, 0, 1), Ip(255, 0, 0, 0), 0, "127.0.0.1 is a loopback address"},
        {0, kMask24, 0, "0.0.0.0 is no host's address"},
        {Ip(10, 1, 0, 5), kMask24, 0, "10.1.0.5 is an address of this computer"},
        {Ip(10, 1, 0, 77), 0, 0, "the mask 0.0.0.0 (/0) leaves no network"},
        {Ip(10, 1, 0, 77), Ip(255, 0, 255, 0), 0, "the mask 255.0.255.0 is not contiguous"},
        {Ip(8, 8, 8, 8), kMask24, 0, "no local interface on 8.8.8.0/24"},
        {Ip(10, 200, 0, 5), Ip(255, 0, 0, 0), 0, "is not on the local network 10.1.0.0/24"},
        {Ip(10, 1, 0, 77), kMask24, Ip(10, 1, 0, 77),
         "the gateway 10.1.0.77 is the address itself"},
        {Ip(10, 1, 0, 77), kMask24, Ip(10, 2, 0, 1),
         "the gateway 10.2.0.1 is outside the network 10.1.0.0/24"},
        {Ip(10, 1, 0, 77), kMask24, Ip(10, 1, 0, 255), "the gateway 10.1.0.255 is the broadcast"},
        {Ip(10, 1, 0, 77), kMask24, Ip(10, 1, 0, 0), "the gateway 10.1.0.0 is the address of"},
    };
    for (const auto& c : cases) {
        const std::string shown = protocol::DottedAddress(c.address) + "/" +
                                  protocol::DottedAddress(c.mask) + " gw " +
                                  protocol::DottedAddress(c.gateway);
        const std::string why = RefuseApplianceAddress(c.address, c.mask, c.gateway, networks);
        if (*c.says == '\0') {
            EXPECT_EQ(why, "") << shown;
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << shown << ": " << why;
        }
    }
}

// Neither input decides alone. State 0x02 is an answer only with a link address, while 0x20 stays
// unanswered although an old one is kept, and a link address with state 0x00 leaves the result
// unknown.
TEST(NeighbourStateTest, AnEntryWithALinkAddressIsAnAnswer) {
    const struct {
        uint16_t state;
        bool linkAddress;
        net::NeighbourState expected;
    } cases[] = {
        {0x02, true, net::NeighbourState::kAnswered},     // reachable
        {0x04, true, net::NeighbourState::kAnswered},     // stale
        {0x08, true, net::NeighbourState::kAnswered},     // delay
        {0x10, true, net::NeighbourState::kAnswered},     // probe
        {0x80, true, net::NeighbourState::kAnswered},     // permanent
        {0x02, false, net::NeighbourState::kUnknown},     // no link-layer address
        {0x01, false, net::NeighbourState::kUnanswered},  // incomplete
        {0x20, true, net::NeighbourState::kUnanswered},   // failed, an old address kept
        {0x40, false, net::NeighbourState::kUnknown},     // noarp
        {0x00, true, net::NeighbourState::kUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::NeighbourStateOf(c.state, c.linkAddress), c.expected)
            << c.state << " " << c.linkAddress;
    }
}

// A request that waits until it is cancelled.
class WaitingProber : public EchoProber {
public:
    bool IsStarted() override { return true; }
    // Counts the request and announces it before blocking, so the test thread can tell that the
    // worker is inside the call. The wait gives up the mutex, which lets WaitForRequest and Cancel
    // take it meanwhile.
    int EchoProbe(uint32_t, uint32_t, int* error) override {
        std::unique_lock lock(mutex);
        ++requests;
        signal.notify_all();
        // The predicate is tested before sleeping, so a Cancel that came first is not missed, and
        // a wake-up meant for WaitForRequest does not end the request.
        signal.wait(lock, [this] { return cancelled; });
        *error = 0;
        return 0;
    }
    // The flag is not set back: later requests on this prober return at once, so each mode below
    // gets a new one.
    void Cancel() override {
        std::lock_guard lock(mutex);
        cancelled = true;
        signal.notify_all();
    }
    // Has no time limit, so call it once the worker is known to have started.
    void WaitForRequest() {
        std::unique_lock lock(mutex);
        signal.wait(lock, [this] { return requests > 0; });
    }

    std::mutex mutex;
    std::condition_variable signal;
    int requests = 0;
    bool cancelled = false;
};

TEST(SearchCancelTest, StopCancelsTheRequestUnderWay) {
    for (const int mode : {kFindFreeAddress, kCheckAddress}) {
        const auto prober = std::make_shared<WaitingProber>();
        const SearchParams params =
            MakeSearchParams(mode, Ip(10, 1, 0, 20), Ip(255, 255, 255, 0), 3, 2000);
        const auto worker = std::make_shared<CSearchIpThread>(params, prober);
        ASSERT_TRUE(worker->CreateThread());
        // Stop must come while the request is blocked; a stop before it could let the worker end
        // without needing the cancel.
        prober->WaitForRequest();
        worker->Stop();
        // Without the cancel the request would never end.
        EXPECT_TRUE(worker->WaitAndRelease(kWorkerWait)) << mode;
        // After the cancel a further request would return immediately and raise the count, so 1
        // shows that the worker went no further.
        EXPECT_EQ(prober->requests, 1) << mode;
    }
}

}  // namespace
}  // namespace norvane::address
