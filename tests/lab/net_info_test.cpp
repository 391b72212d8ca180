/*
 * Checks the adapter list that CNetInfo reads from a lab host whose three interfaces differ in
 * addresses, gateway and lease. The shell command must finish before CNetInfo is constructed, and
 * construction happens inside the host's namespace. The results are copied out and compared
 * afterwards with a fixed table, whose order is part of the test.
 */
#include "net/net_info.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/lab/echo_probe_lab.h"

namespace norvane::net {
namespace {

// Host byte order, first part highest: Ip(10, 77, 0, 1) is 0x0A4D0001.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

TEST(NetInfoLabTest, ListsTheHostInterfacesOfTheLab) {
    const std::string reason = lab::LabUnavailableReason();
    if (!reason.empty()) {
        GTEST_SKIP() << "lab test skipped: " << reason;
    }
    // eth1 holds a leased (finite) address, eth2 none at all.
    lab::EchoLab lab("lan b\niface host eth1 b\niface host eth2 b\n");
    ASSERT_TRUE(lab.Ready());
    ASSERT_TRUE(lab.Exec("host",
                         "ip link set eth0 address 02:4e:00:00:00:03 && "
                         "ip link set eth1 address 02:4e:00:00:00:01 && "
                         "ip link set eth2 address 82:4e:00:00:00:02 && "
                         "ip addr add 10.77.0.50/24 dev eth0 && "
                         "ip addr add 10.78.0.1/16 dev eth0 && "
                         "ip route add default via 10.77.0.254 dev eth0 && "
                         "ip addr add 172.30.0.5/16 dev eth1 valid_lft 600 preferred_lft 600"));

    std::vector<AdapterInfo> adapters;
    uint32_t missing = 0;
    ASSERT_TRUE(lab.InNamespace("host", [&] {
        const CNetInfo info(1);
        missing = info.MissingInfo();
        for (int i = 0; i < info.AdapterCount(); ++i) {
            // Copied, because info and what its pointers lead to end with the lambda.
            adapters.push_back(*info.Adapter(i));
        }
    }));

    // Only these two flags must be clear; others may be set without failing the test.
    EXPECT_EQ(missing & (CNetInfo::kMissingSockets | CNetInfo::kMissingAdapters), 0u);
    // Must stop the test on a mismatch, as the loop below indexes the three expected entries by
    // adapter.
    ASSERT_EQ(adapters.size(), 3u) << "loopback is not listed";
    const struct {
        const char* name;
        std::array<uint8_t, 6> mac;
        uint32_t address, mask, gateway;
        int dhcp;
    } expected[] = {
        {"eth1", {0x02, 0x4e, 0, 0, 0, 0x01}, Ip(172, 30, 0, 5), Ip(255, 255, 0, 0), 0, 1},
        {"eth0",
         {0x02, 0x4e, 0, 0, 0, 0x03},
         Ip(10, 77, 0, 1),
         Ip(255, 255, 255, 0),
         Ip(10, 77, 0, 254),
         0},
        {"eth2", {0x82, 0x4e, 0, 0, 0, 0x02}, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < adapters.size(); ++i) {
        const AdapterInfo& a = adapters[i];
        EXPECT_STREQ(a.adapterName.data(), expected[i].name) << i;
        EXPECT_EQ(a.macAddress, expected[i].mac) << i;
        EXPECT_EQ(a.address, expected[i].address) << i;
        EXPECT_EQ(a.subnetMask, expected[i].mask) << i;
        EXPECT_EQ(a.gateway, expected[i].gateway) << i;
        // Compared as yes or no, so any nonzero flag counts as a lease.
        EXPECT_EQ(a.dhcpEnabled != 0, expected[i].dhcp != 0) << i;
    }
}

}  // namespace
}  // namespace norvane::net
