// The network snapshot from the system itself: IP Helper, network
// management and the user's and computer's names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "net/net_info.h"

namespace norvane::net {
namespace {

std::string Dotted(uint32_t value) {
    return std::to_string(value >> 24) + "." + std::to_string(value >> 16 & 0xFF) + "." +
           std::to_string(value >> 8 & 0xFF) + "." + std::to_string(value & 0xFF);
}

TEST(NetInfoSystemTest, CollectsEveryNameAndStartsSocketsItself) {
    // Without a start of its own, the host name needs someone else's start
    // (Wine answers without one); the other names never do.
    for (int ownsWinsock : {1, 0}) {
        const CNetInfo info(ownsWinsock);
        const uint32_t mayMiss =
            CNetInfo::kMissingAdapters | (ownsWinsock != 0 ? 0 : CNetInfo::kMissingHostName);
        EXPECT_EQ(info.MissingInfo() & ~mayMiss, 0u) << ownsWinsock;
        EXPECT_FALSE(info.UserName().empty());
        EXPECT_FALSE(info.WorkgroupName().empty());
        EXPECT_FALSE(info.ComputerName().empty());
        EXPECT_LE(info.ComputerName().size(), 15u);
        EXPECT_EQ(info.LocalHostName().empty(),
                  (info.MissingInfo() & CNetInfo::kMissingHostName) != 0);
    }
}

// In a lab, NORVANE_LAB_ADAPTERS lists the host's adapters as
// "address/mask ..."; elsewhere there is nothing to compare with.
TEST(NetInfoSystemTest, ListsTheLabAdaptersSortedByHardwareAddress) {
    const char* expected = std::getenv("NORVANE_LAB_ADAPTERS");
    if (expected == nullptr) {
        GTEST_SKIP() << "not in a lab";
    }
    const CNetInfo info(1);
    std::set<std::string> listed;
    for (int i = 0; i < info.AdapterCount(); ++i) {
        const AdapterInfo& adapter = *info.Adapter(i);
        listed.insert(Dotted(adapter.address) + "/" + Dotted(adapter.subnetMask));
        EXPECT_NE(adapter.adapterName[0], '\0');
        if (i > 0) {
            EXPECT_LE(info.Adapter(i - 1)->macAddress, adapter.macAddress);
        }
    }
    std::set<std::string> wanted;
    std::istringstream words(expected);
    for (std::string word; words >> word;) {
        wanted.insert(word);
    }
    EXPECT_EQ(listed, wanted);
    EXPECT_EQ(info.MissingInfo(), 0u);
}

}  // namespace
}  // namespace norvane::net
