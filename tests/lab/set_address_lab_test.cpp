// norvane-find --set-address against simulated appliances on a network that
// the host does not have.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "protocol/device_record.h"
#include "protocol/host_conf_packet.h"
#include "tests/lab/far_appliances.h"
#include "tests/lab/lab_endpoint.h"
#include "tests/lab/lab_fixture.h"

namespace norvane::lab {
namespace {

// Runs norvane-find in the host's namespace with --set-address and checks each run from three
// sides: its exit status and output, the lines the simulator prints, and the packets heard in the
// namespace "watch". The fixture has the simulator and the listener ready before a test starts the
// tool, so no request can go out unheard. Runs that are refused must leave both of them silent.
// The last two tests load nftables rules into the appliances' namespace, which lose either the
// request or the replies.
constexpr const char* kFarOneMac = "02:00:c0:a8:32:0b";

class SetAddressLab : public testing::Test {
protected:
    // GoogleTest does not run a test's body after a skip or a failed ASSERT in SetUp, so the
    // bodies may use lab, sim and capture without checking them.
    void SetUp() override {
        if (!IsRoot()) {
            GTEST_SKIP() << "lab tests need root to build network namespaces";
        }
        std::string error;
        lab = Lab::Up(kFarLan, &error);
        ASSERT_NE(lab, nullptr) << error;
        sim = lab->StartSim("s1", kFarAppliances, {"--move-interface"});
        ASSERT_NE(sim, nullptr);
        capture = std::make_unique<Capture>(lab->Namespace("watch"));
        ASSERT_TRUE(capture->ok());
    }

    // norvane-find with its arguments in the host namespace: the exit status
    // and what it wrote to standard output and standard error.
    int Find(const std::vector<std::string>& args, std::string* output) {
        // With exec the shell becomes norvane-find, so the status that Wait returns is the tool's
        // own. Each argument goes between single quotes, so none may contain one. The 2>&1 is
        // needed because Wait hands back standard output only.
        std::string command = "exec " + NorvaneFindPath();
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        auto find = lab->Spawn("host", {"/bin/sh", "-c", command + " 2>&1"});
        EXPECT_NE(find, nullptr);
        return find == nullptr ? -1 : find->Wait(output);
    }
    // A time-out or the end of output gives the fixed text "(no line)", so a test that expects
    // silence compares with that and spends the whole timeoutMs on it.
    std::string SimLine(int timeoutMs = 5000) {
        std::string line;
        return sim->ReadLine(&line, timeoutMs) ? line : "(no line)";
    }

    // The set-address request heard: its family's identifier and the record
    // as the window's flow edits it.
    void ExpectRequest(uint32_t packetIdKind, const char* address, uint32_t gateway,
                       const protocol::MacAddress& mac) {
        Captured packet;
        ASSERT_TRUE(NextSetAddress(*capture, &packet)) << address;
        const std::string_view id = protocol::IdentifierOf(packetIdKind);
        EXPECT_EQ(
            std::string_view(reinterpret_cast<const char*>(packet.bytes.data()) + 4, id.size()),
            id);
        EXPECT_EQ(packet.destination, 0xFFFFFFFFu);
        // The record is the packet's last kRecordSize bytes, so it is found by counting back from
        // the end, whatever stands before it.
        const protocol::DeviceRecord record(packet.bytes.data() + packet.bytes.size() -
                                            protocol::kRecordSize);
        const protocol::AddressBlock primary = record.GetBlock(protocol::Block::Primary);
        EXPECT_EQ(protocol::DottedAddress(primary.address), address);
        EXPECT_EQ(primary.subnetMask, 0xFFFFFF00u);
        EXPECT_EQ(primary.gateway, gateway);
        EXPECT_EQ(primary.macAddress, mac);
        EXPECT_EQ(record.flags() & protocol::FlagPrimaryDhcp, 0u);
    }

    // Members are destroyed in reverse order: the listener and the simulator go first and the lab
    // last, so the namespaces outlive what runs in them. Keep lab at the top.
    std::unique_ptr<Lab> lab;
    std::unique_ptr<LabProcess> sim;
    std::unique_ptr<Capture> capture;
};

TEST_F(SetAddressLab, CheckedAddressIsSetAndTheApplianceAnswersWithIt) {
    std::string output;
    ASSERT_EQ(
        Find({"--set-address", kFarOneMac, "10.1.0.77/24", "--gateway", "10.1.0.254", "--json"},
             &output),
        0)
        << output;
    // The simulator prints this line when it takes the request, which proves arrival at the
    // appliance; ExpectRequest then checks the bytes on the wire.
    EXPECT_EQ(SimLine(), "set-address FAR-ONE 10.1.0.77 255.255.255.0");
    ExpectRequest(protocol::kPacketIdQuintor, "10.1.0.77", 0x0A0100FE,
                  {0x02, 0x00, 0xC0, 0xA8, 0x32, 0x0B});
    // With exceptions turned off, bad JSON gives a discarded value, and the ASSERT can show the
    // output. Find merges standard error into it, so a message printed beside the JSON fails here
    // too.
    const nlohmann::json document = nlohmann::json::parse(output, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << output;
    ASSERT_EQ(document["devices"].size(), 1u) << output;
    EXPECT_EQ(document["devices"][0]["packetIdKind"], 1);
    EXPECT_EQ(document["devices"][0]["cells"][0], "FAR-ONE");
    EXPECT_EQ(document["devices"][0]["cells"][1], "10.1.0.77 (固定)");

    // By an adapter's hardware address, written another way.
    ASSERT_EQ(Find({"--set-address", "00-90-FE-00-00-22", "10.1.0.78/255.255.255.0", "--no-check",
                    "--seconds", "10"},
                   &output),
              0)
        << output;
    EXPECT_EQ(SimLine(), "set-address FAR-TWO 10.1.0.78 255.255.255.0");
    // Known by its first adapter's hardware address, which stands in primary.
    ExpectRequest(protocol::kPacketIdTorvex, "10.1.0.78", 0, {0x00, 0x90, 0xFE, 0x00, 0x00, 0x22});
    // Without --json the output is plain text and is only searched. The string already held the
    // first run's output, which named FAR-ONE, so the last of these checks also relies on Wait
    // replacing the old contents.
    EXPECT_NE(output.find("FAR-TWO"), std::string::npos) << output;
    EXPECT_NE(output.find("10.1.0.78"), std::string::npos) << output;
    EXPECT_EQ(output.find("FAR-ONE"), std::string::npos) << output;
}

// Finding the appliance takes a search, which the listener may hear. NextSetAddress waits for a
// set-address request only, so a search does not fail these cases.
TEST_F(SetAddressLab, AddressInUseOrUnknownApplianceSendsNothing) {
    const struct {
        const char* mac;
        const char* address;
        const char* says;
    } cases[] = {
        {kFarOneMac, "10.1.0.128/24", "10.1.0.128 may be in use"},
        {"00:11:22:33:44:55", "10.1.0.77/24",
         "no appliance with hardware address 00:11:22:33:44:55"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(Find({"--set-address", c.mac, c.address}, &output), 1) << c.mac;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(SimLine(500), "(no line)") << c.mac;
        Captured packet;
        EXPECT_FALSE(NextSetAddress(*capture, &packet, 300)) << c.mac;
    }
}

TEST_F(SetAddressLab, AddressesThatCutTheApplianceOffAreRefusedWithNothingSent) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{kFarOneMac, "10.1.0.0/24"}, "10.1.0.0 is the address of the network 10.1.0.0/24 itself"},
        {{kFarOneMac, "10.1.0.0/24", "--no-check"}, "the network 10.1.0.0/24 itself"},
        {{kFarOneMac, "10.1.0.255/24"}, "10.1.0.255 is the broadcast address of 10.1.0.0/24"},
        {{kFarOneMac, "255.255.255.255/32"}, "the broadcast address of every network"},
        {{kFarOneMac, "224.0.0.1/24"}, "224.0.0.1 is a multicast address"},
        {{kFarOneMac, "127.0.0.1/8"}, "127.0.0.1 is a loopback address"},
        {{kFarOneMac, "10.1.0.1/24"}, "10.1.0.1 is an address of this computer"},
        {{kFarOneMac, "10.1.0.77/0"}, "the mask 0.0.0.0 (/0) leaves no network"},
        {{kFarOneMac, "10.1.0.77/24", "--gateway", "192.168.50.1"},
         "the gateway 192.168.50.1 is outside the network 10.1.0.0/24"},
        {{kFarOneMac, "10.1.0.77/24", "--gateway", "10.1.0.77"}, "is the address itself"},
        {{kFarOneMac, "8.8.8.8/24"}, "no local interface on 8.8.8.0/24"},
        {{kFarOneMac, "8.8.8.8/24", "--no-check"}, "no local interface on 8.8.8.0/24"},
        {{"00:00:00:00:00:00", "10.1.0.77/24", "--no-check"},
         "00:00:00:00:00:00 is no appliance's hardware address"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--set-address"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string output;
        EXPECT_EQ(Find(args, &output), 1) << c.args[1];
        EXPECT_NE(output.find(c.says), std::string::npos) << c.args[1] << ": " << output;
        // Not even the search for the appliance goes out.
        Captured packet;
        // Next returns whatever packet comes, where NextSetAddress would pass over a search.
        EXPECT_FALSE(capture->Next(&packet, 300)) << c.args[1];
        EXPECT_EQ(SimLine(100), "(no line)") << c.args[1];
    }
}

TEST_F(SetAddressLab, RequestTheApplianceNeverTakesIsAFailure) {
    // Searches reach the appliance; set-address requests (653 bytes) do not.
    ASSERT_TRUE(lab->Exec("s1",
                          "echo 'table inet deaf { chain in { type filter hook input priority 0; "
                          "udp dport 2010 udp length > 200 drop; }; }' | nft -f -"));
    // nftables' udp length includes the 8-byte UDP header, so a 653-byte request counts as 661, is
    // over 200 and is dropped.
    std::string output;
    EXPECT_EQ(Find({"--set-address", kFarOneMac, "10.1.0.77/24", "--no-check", "--seconds", "2"},
                   &output),
              1);
    EXPECT_EQ(SimLine(500), "(no line)");
    // The appliance still answers searches, but with its old address, so the tool can tell a
    // request not taken from an appliance gone silent. That address is also the tail of
    // kFarOneMac: c0 a8 32 0b is 192.168.50.11.
    EXPECT_NE(output.find("did not take the request: within 2 s it answered with 192.168.50.11, "
                          "not 10.1.0.77"),
              std::string::npos)
        << output;
}

TEST_F(SetAddressLab, ApplianceThatNeverAnswersAgainEndsInTime) {
    // The appliances' first reply passes, every later one is dropped.
    ASSERT_TRUE(lab->Exec("s1",
                          "echo 'table inet mute { chain out { type filter hook output priority 0; "
                          "udp sport 2010 quota over 1000 bytes drop; }; }' | nft -f -"));
    // The quota adds up the bytes of all packets sent from port 2010 and drops those that come
    // once the sum is over 1000. Only replies are lost: the request still arrives, so the
    // simulator prints its line although the tool reports a failure.
    std::string output;
    EXPECT_EQ(Find({"--set-address", kFarOneMac, "10.1.0.77/24", "--no-check", "--seconds", "2"},
                   &output),
              1);
    EXPECT_EQ(SimLine(), "set-address FAR-ONE 10.1.0.77 255.255.255.0");
    EXPECT_NE(output.find("did not answer with 10.1.0.77 within 2 s"), std::string::npos) << output;
}

}  // namespace
}  // namespace norvane::lab
