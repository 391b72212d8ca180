/*
 * Checks how CNetInfo turns raw facts into adapter records, names and a mask of missing items. A
 * test fills a FixedSource with texts and bytes, and the constructor collects from it at once, so
 * the results can be read straight away. Adapters come back sorted by hardware address, and the
 * search by network relies on that order for its choice. Later changes to the source show only
 * after another Collect. The tests at the end give configuration and lease texts directly to the
 * parsing functions.
 */
#include "net/net_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixed_net_info_source.h"

namespace norvane::net {
namespace {

// Puts the first part in the top byte, the order CNetInfo uses: Ip(192, 168, 1, 20) is 0xC0A80114.
// The unsigned parameters keep a shift such as 192 << 24 from overflowing an int.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// Turns a null result into "none", so a search that finds nothing shows up as a readable mismatch
// instead of a crash.
std::string Name(const AdapterInfo* info) {
    return info == nullptr ? "none" : info->adapterName.data();
}

TEST(NetInfoTest, TakesFirstAddressMaskAndGatewayOnly) {
    FixedSource source;
    AdapterFacts facts =
        Adapter("eth0", {2, 0, 0, 0, 0, 1}, "192.168.1.20", "255.255.255.0", "192.168.1.254");
    // The second address and gateway are valid, so only their position can be the reason they are
    // ignored.
    facts.addresses.push_back({"10.0.0.5", "255.0.0.0"});
    facts.gateways.push_back("10.0.0.1");
    source.adapters = {facts};
    const CNetInfo info(1, source);
    ASSERT_EQ(info.AdapterCount(), 1);
    const AdapterInfo* adapter = info.Adapter(0);
    EXPECT_EQ(adapter->address, Ip(192, 168, 1, 20));
    EXPECT_EQ(adapter->subnetMask, Ip(255, 255, 255, 0));
    EXPECT_EQ(adapter->gateway, Ip(192, 168, 1, 254));
    EXPECT_EQ(Name(adapter), "eth0");
    // An index one past the end gives null.
    EXPECT_EQ(info.Adapter(1), nullptr);
}

// Eight bytes are cut to the first six, and two bytes are filled up with zeros.
TEST(NetInfoTest, HardwareAddressKeepsFirstSixBytesWhateverTheLength) {
    FixedSource source;
    source.adapters = {Adapter("ib0", {1, 2, 3, 4, 5, 6, 7, 8}, "10.0.0.1", "255.0.0.0"),
                       Adapter("sit", {9, 9}, "10.0.0.2", "255.0.0.0")};
    const CNetInfo info(1, source);
    ASSERT_EQ(info.AdapterCount(), 2);
    EXPECT_EQ(info.Adapter(0)->macAddress, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(info.Adapter(1)->macAddress, (std::array<uint8_t, 6>{9, 9, 0, 0, 0, 0}));
}

// Compared as signed chars, 0x80 would be -128 and sort before 0x7F. The other two addresses
// differ only in their last byte, FE against FF, so all six bytes must take part.
TEST(NetInfoTest, SortsByHardwareAddressBytesUnsigned) {
    FixedSource source;
    source.adapters = {
        Adapter("high", {0x80, 0, 0, 0, 0, 0}, "10.0.0.1", "255.0.0.0"),
        Adapter("low", {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "10.0.0.2", "255.0.0.0"),
        Adapter("last-byte", {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, "10.0.0.3", "255.0.0.0")};
    const CNetInfo info(1, source);
    ASSERT_EQ(info.AdapterCount(), 3);
    EXPECT_EQ(Name(info.Adapter(0)), "last-byte");
    EXPECT_EQ(Name(info.Adapter(1)), "low");
    EXPECT_EQ(Name(info.Adapter(2)), "high");
}

// An adapter matches when its address ANDed with its mask equals the network. Otherwise the first
// in hardware address order that has an address is taken.
TEST(NetInfoTest, FindAdapterForNetwork) {
    FixedSource source;
    source.adapters = {
        Adapter("no-address", {0x01, 0, 0, 0, 0, 0}, "0.0.0.0", "0.0.0.0"),
        Adapter("other-net", {0x10, 0, 0, 0, 0, 0}, "10.0.0.5", "255.0.0.0"),
        Adapter("lan-high", {0x80, 0, 0, 0, 0, 1}, "192.168.1.30", "255.255.255.0"),
        Adapter("lan-low", {0x7F, 0, 0, 0, 0, 1}, "192.168.1.20", "255.255.255.0"),
        Adapter("zero-net", {0x90, 0, 0, 0, 0, 0}, "172.16.0.1", "0.0.255.0"),
    };
    const CNetInfo info(1, source);
    const struct {
        uint32_t network;
        const char* expected;
    } cases[] = {
        {Ip(192, 168, 1, 0), "lan-low"},  // two on the network: lower hardware address
        {Ip(10, 0, 0, 0), "other-net"},
        {Ip(172, 20, 0, 0), "other-net"},  // none on it: lowest with an address
        {0, "zero-net"},                   // address shares no bit with its mask
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Name(info.FindAdapterForNetwork(c.network)), c.expected) << c.network;
    }
}

// Neither adapter's network is 0, so the fallback applies; "a" wins by its lower hardware address
// although the source lists it second.
TEST(NetInfoTest, FindAdapterForNetworkZeroFallsBackWithoutZeroNetwork) {
    FixedSource source;
    source.adapters = {Adapter("b", {2, 0, 0, 0, 0, 0}, "10.0.0.5", "255.0.0.0"),
                       Adapter("a", {1, 0, 0, 0, 0, 0}, "192.168.1.2", "255.255.255.0")};
    const CNetInfo info(1, source);
    EXPECT_EQ(Name(info.FindAdapterForNetwork(0)), "a");
}

// An address that cannot be parsed reads as 0 and counts as no address. The adapter is still
// listed, but the search never returns it, even for network 0.
TEST(NetInfoTest, NoAdapterWithAnAddressFindsNone) {
    FixedSource source;
    source.adapters = {Adapter("a", {1, 0, 0, 0, 0, 0}, "0.0.0.0", "0.0.0.0"),
                       Adapter("b", {2, 0, 0, 0, 0, 0}, "bad text", "255.255.255.0")};
    const CNetInfo info(1, source);
    ASSERT_EQ(info.AdapterCount(), 2);
    EXPECT_EQ(info.Adapter(1)->address, 0u);
    EXPECT_EQ(info.FindAdapterForNetwork(0), nullptr);
    EXPECT_EQ(info.FindAdapterForNetwork(Ip(192, 168, 1, 0)), nullptr);
}

TEST(NetInfoTest, AllOnesMaskReadsAsZero) {
    FixedSource source;
    source.adapters = {Adapter("ppp0", {}, "10.64.1.2", "255.255.255.255")};
    const CNetInfo info(1, source);
    EXPECT_EQ(info.Adapter(0)->subnetMask, 0u);
    EXPECT_EQ(CNetInfo::NetworkOf(info.Adapter(0)->address, info.Adapter(0)->subnetMask), 0u);
}

TEST(NetInfoTest, ParseAddress) {
    const struct {
        const char* text;
        int ok;
        uint32_t value;
    } cases[] = {
        {"192.168.0.10", 1, Ip(192, 168, 0, 10)},
        {"0.0.0.0", 1, 0},
        {"255.255.255.254", 1, 0xFFFFFFFE},
        {"255.255.255.255", 0, 0},
        {"not an address", 0, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t value = 12345;
        EXPECT_EQ(CNetInfo::ParseAddress(c.text, &value), c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(value, c.value) << (c.text ? c.text : "null");
    }
}

TEST(NetInfoTest, NetworkOf) {
    EXPECT_EQ(CNetInfo::NetworkOf(0, 0xFFFFFF00), 0u);
    EXPECT_EQ(CNetInfo::NetworkOf(Ip(192, 168, 1, 20), 0xFFFFFF00), Ip(192, 168, 1, 0));
    EXPECT_EQ(CNetInfo::NetworkOf(Ip(192, 168, 1, 20), 0), 0u);
}

// Both adapters name the same server, so only the DHCP flag can make the difference.
TEST(NetInfoTest, DhcpServerReadOnlyWhenDhcpEnabled) {
    FixedSource source;
    AdapterFacts fixed = Adapter("fixed", {1, 0, 0, 0, 0, 0}, "10.0.0.2", "255.0.0.0");
    fixed.dhcpServer = "10.0.0.1";
    AdapterFacts dynamic = Adapter("dynamic", {2, 0, 0, 0, 0, 0}, "10.0.0.3", "255.0.0.0");
    dynamic.dhcpEnabled = true;
    dynamic.dhcpServer = "10.0.0.1";
    source.adapters = {fixed, dynamic};
    const CNetInfo info(1, source);
    EXPECT_EQ(info.Adapter(0)->dhcpEnabled, 0);
    EXPECT_EQ(info.Adapter(0)->dhcpServer, 0u);
    EXPECT_NE(info.Adapter(1)->dhcpEnabled, 0);
    EXPECT_EQ(info.Adapter(1)->dhcpServer, Ip(10, 0, 0, 1));
}

TEST(NetInfoTest, LongAdapterNameStaysTerminated) {
    FixedSource source;
    source.adapters = {Adapter(std::string(300, 'n'), {1, 0, 0, 0, 0, 0}, "10.0.0.2", "255.0.0.0")};
    const CNetInfo info(1, source);
    // Of 300 characters 259 are kept, followed by the terminator; Name reads up to that
    // terminator, so one out of place would change the result.
    EXPECT_EQ(Name(info.Adapter(0)), std::string(259, 'n'));
}

// Each item has its own bit. The last row is their sum: 0x20 + 0x10 + 0x04 + 0x08 + 0x02 = 0x3E.
TEST(NetInfoTest, MissingInfoBits) {
    const struct {
        bool adapters, workgroup, host, computer, user;
        uint32_t missing;
    } cases[] = {
        {true, true, true, true, true, 0x00},      {false, true, true, true, true, 0x20},
        {true, false, true, true, true, 0x10},     {true, true, false, true, true, 0x04},
        {true, true, true, false, true, 0x08},     {true, true, true, true, false, 0x02},
        {false, false, false, false, false, 0x3E},
    };
    for (const auto& c : cases) {
        FixedSource source;
        // An empty adapter list is what counts as missing, so the source is simply left without
        // any.
        if (c.adapters) {
            source.adapters = {Adapter("eth0", {1, 0, 0, 0, 0, 0}, "10.0.0.2", "255.0.0.0")};
        }
        if (!c.workgroup)
            source.workgroup.reset();
        if (!c.host)
            source.hostName.reset();
        if (!c.computer)
            source.computerName.reset();
        if (!c.user)
            source.userName.reset();
        const CNetInfo info(1, source);
        EXPECT_EQ(info.MissingInfo(), c.missing);
        // A name that could not be read comes back as empty text; the bit is what marks it as
        // missing.
        EXPECT_EQ(info.WorkgroupName(), c.workgroup ? "WORKGROUP" : "");
        EXPECT_EQ(info.LocalHostName(), c.host ? "host" : "");
        EXPECT_EQ(info.ComputerName(), c.computer ? "HOST" : "");
        EXPECT_EQ(info.UserName(), c.user ? "user" : "");
    }
}

TEST(NetInfoTest, CollectStartsAfresh) {
    FixedSource source;
    source.adapters = {Adapter("eth0", {1, 0, 0, 0, 0, 0}, "10.0.0.2", "255.0.0.0")};
    CNetInfo info(0, source);
    ASSERT_EQ(info.AdapterCount(), 1);
    // The same source object is read again by Collect, so it has to outlive `info`.
    source.adapters.clear();
    source.userName.reset();
    info.Collect();
    EXPECT_EQ(info.AdapterCount(), 0);
    EXPECT_EQ(info.UserName(), "");
    // 0x20 for the adapters and 0x02 for the user name; nothing of the first collection remains.
    EXPECT_EQ(info.MissingInfo(), 0x22u);
}

// Section and key names ignore case, and spaces inside a key do not count, so "Work Group" is
// workgroup. The value loses its outer spaces but keeps inner ones. An empty value counts as none,
// and a later [global] section overrides an earlier one.
TEST(SambaConfigTest, Workgroup) {
    const struct {
        const char* text;
        std::optional<std::string> workgroup;
    } cases[] = {
        {"[global]\n   workgroup = OFFICE\n", "OFFICE"},
        {"[Global]\nWork Group=Sales Team  \n", "Sales Team"},
        {"[global]\n; workgroup = COMMENTED\n# workgroup = HASH\n", std::nullopt},
        {"[homes]\nworkgroup = NOTGLOBAL\n", std::nullopt},
        {"[global]\nworkgroup =\n", std::nullopt},
        {"[global]\nworkgroup = A\n[share]\nworkgroup = B\n[global]\nworkgroup = C\n", "C"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkgroupFromSambaConfig(c.text), c.workgroup) << c.text;
    }
}

TEST(LeaseFileTest, DhclientLastLeaseOfTheInterface) {
    const char* text =
        "lease {\n  interface \"eth0\";\n  fixed-address 10.0.0.5;\n"
        "  option dhcp-server-identifier 10.0.0.1;\n}\n"
        "lease {\n  interface \"eth1\";\n  option dhcp-server-identifier 172.16.0.1;\n}\n"
        "lease {\n  interface \"eth0\";\n  option dhcp-server-identifier 10.0.0.2;\n}\n";
    EXPECT_EQ(ServerFromDhclientLeases(text, "eth0"), "10.0.0.2");
    EXPECT_EQ(ServerFromDhclientLeases(text, "eth1"), "172.16.0.1");
    EXPECT_EQ(ServerFromDhclientLeases(text, "eth2"), std::nullopt);
}

TEST(LeaseFileTest, KeyValueServerAddress) {
    // ADDRESS is also the end of SERVER_ADDRESS and comes first here, so the key has to match as a
    // whole.
    EXPECT_EQ(ServerFromKeyValueLease("# comment\nADDRESS=10.0.0.5\nSERVER_ADDRESS=10.0.0.1\n"),
              "10.0.0.1");
    EXPECT_EQ(ServerFromKeyValueLease("ADDRESS=10.0.0.5\n"), std::nullopt);
}

}  // namespace
}  // namespace norvane::net
