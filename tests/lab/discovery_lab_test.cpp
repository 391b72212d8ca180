// End-to-end discovery on a virtual LAN: the real client in the host
// namespace, nas-sim appliances in their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "protocol/host_conf_packet.h"
#include "protocol/little_endian.h"
#include "tests/lab/lab_endpoint.h"
#include "tests/lab/lab_fixture.h"

namespace norvane::lab {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using testing::ElementsAre;

constexpr const char* kOneLan = R"(
lan a
iface host eth0 a 10.1.0.1/24
iface s1 eth0 a 10.1.0.11/24 10.1.0.12/24 10.1.0.13/24
iface s2 eth0 a 10.1.0.21/24
iface far eth0 a 192.168.77.5/24
)";

// One appliance of each kind, with cells that tell the kinds' rules apart.
constexpr const char* kMixed = R"({"devices":[
  {"kind":1,"name":"NAS-ONE","address":"10.1.0.11","osCode":146,
   "volumes":[{"drive":"C","free":45},{"drive":"D","free":100}]},
  {"kind":2,"name":"KTR-TWO","address":"10.1.0.12","version":"1.20","flags":["DeviceCall"]},
  {"kind":3,"name":"ARRAY3","address":"10.1.0.13","arrays":[{"state":0},{"state":2,"failedDisks":5}]}
]})";
// Four different disk states, so that one status cell shows how each is rendered.
constexpr const char* kFar = R"({"devices":[
  {"name":"FAR-AWAY","address":"192.168.77.5","disks":[{"state":1},{"state":2},{"state":0},{"state":4}]}
]})";

// The arguments are pasted into the JSON unescaped, so they must hold no quotes or backslashes. No
// kind is given; the tests find such appliances in table 1.
std::string OneDevice(const std::string& name, const std::string& address) {
    return R"({"devices":[{"name":")" + name + R"(","address":")" + address + R"("}]})";
}

// Searches every network and waits until `count` rows are listed.
void SearchUntilListed(WindowEndpoint& endpoint, size_t count) {
    // A fatal assertion here leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(endpoint.client.Search(2010, nullptr, nullptr), 1);
    // The rows follow the tables at the next notification: wait for both.
    ASSERT_TRUE(endpoint.PumpUntil([&] {
        return endpoint.Listed() == count && endpoint.rows.rowRefs.size() == count;
    })) << "listed "
        << endpoint.Listed() << ", rows " << endpoint.rows.rowRefs.size();
}

// A process that stays silent for 5 seconds yields a marker text, so the caller's comparison fails
// with a readable message.
std::string Line(LabProcess& process) {
    std::string line;
    return process.ReadLine(&line, 5000) ? line : "(no line)";
}

// Builds a lab per test and owns the simulators started in it. Members are destroyed in reverse
// order, so the simulators go before the lab whose namespaces they run in; keep sims declared
// after lab.
class DiscoveryLab : public testing::Test {
protected:
    void SetUp() override {
        if (!IsRoot()) {
            GTEST_SKIP() << "lab tests need root to build network namespaces";
        }
    }

    void BuildLab(const char* description) {
        std::string error;
        lab = Lab::Up(description, &error);
        ASSERT_NE(lab, nullptr) << error;
    }

    // The reference stays valid when more simulators are added, because the vector holds pointers
    // and the processes themselves do not move.
    LabProcess& Sim(const std::string& node, const std::string& json,
                    const std::vector<std::string>& options = {}) {
        sims.push_back(lab->StartSim(node, json, options));
        EXPECT_NE(sims.back(), nullptr) << "nas-sim did not start in " << node;
        return *sims.back();
    }

    std::unique_ptr<Lab> lab;
    std::vector<std::unique_ptr<LabProcess>> sims;
};

TEST_F(DiscoveryLab, RequestsLeaveWithTheirExactBytesAndAddresses) {
    BuildLab(kOneLan);
    // Opened before anything is sent, so the first request cannot be missed.
    Capture capture(lab->Namespace("s2"));
    ASSERT_TRUE(capture.ok());
    // A socket belongs to the namespace its thread is in when it is created, so this must precede
    // endpoint.Open(). Declared before the endpoint, it is also destroyed after it.
    InsideNamespace host(lab->Namespace("host"));
    ASSERT_TRUE(host.ok());
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    // Read while the search pauses between its packets, to see the pause.
    Captured first, second;
    bool captured = false;
    // Search returns only after both packets are sent, so a second thread has to read meanwhile.
    // Reading afterwards would find both packets waiting and show no gap between them.
    std::thread reader(
        [&] { captured = capture.Next(&first, 2000) && capture.Next(&second, 2000); });
    const int searched = endpoint.client.Search(2010, nullptr, nullptr);
    // Joined before the first assertion: a fatal one returns from the test, and destroying a
    // joinable std::thread ends the program. The join also makes the captured data ready for
    // reading here.
    reader.join();
    ASSERT_EQ(searched, 1);
    ASSERT_TRUE(captured);
    // A four byte little-endian length, the identifier without a terminator, then command 1 as
    // four bytes. The first identifier has 25 characters, so 4 + 25 + 4 = 33 bytes; the second has
    // 24, giving 32.
    const auto packet = [](std::string_view id) {
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(id.size()), 0, 0, 0};
        bytes.insert(bytes.end(), id.begin(), id.end());
        bytes.insert(bytes.end(), {1, 0, 0, 0});
        return bytes;
    };
    EXPECT_EQ(first.bytes, packet("Quintor Default Packet ID"));
    EXPECT_EQ(first.bytes.size(), 33u);
    EXPECT_EQ(second.bytes, packet("TORVEX Default Packet ID"));
    EXPECT_EQ(second.bytes.size(), 32u);
    EXPECT_EQ(first.destination, 0xFFFFFFFFu);
    EXPECT_EQ(second.destination, 0xFFFFFFFFu);
    // The pause is a lower bound only; no upper bound is asserted. The reader
    // may take the first packet late on a loaded machine, so the margin is wide:
    // it still tells a pause from two packets sent back to back.
    const double gapMs =
        std::chrono::duration<double, std::milli>(second.arrival - first.arrival).count();
    EXPECT_GE(gapMs, 50.0);

    DeviceRecord record;
    record.SetRawText(protocol::kHostName, "NAS");
    // The first number of the row reference picks the identifier, even for a record of kind 3. The
    // sizes differ by one byte, as the identifiers do.
    for (const auto& [ref, size] : {std::pair{protocol::ListRowRef{1, 1, 0}, 653u},
                                    std::pair{protocol::ListRowRef{2, 3, 0}, 652u}}) {
        ASSERT_EQ(endpoint.client.SendSetAddress(2010, &ref, record, nullptr, nullptr), 1);
        Captured set;
        ASSERT_TRUE(capture.Next(&set, 2000));
        EXPECT_EQ(set.bytes.size(), size);
        EXPECT_EQ(set.destination, 0xFFFFFFFFu);
        // Counted from the end, one offset serves both sizes: 653 - 624 = 29 is just past 4 + 25
        // bytes of length and identifier, and 652 - 624 = 28 is just past 4 + 24.
        EXPECT_EQ(protocol::ReadU32(set.bytes.data() + size - 624), protocol::kCommandSetAddress);
        EXPECT_TRUE(std::equal(record.Image().begin(), record.Image().end(),
                               set.bytes.end() - protocol::kRecordSize));
    }

    ASSERT_EQ(endpoint.client.SendCall(2010, 2, "10.1.0.21", nullptr), 1);
    Captured call;
    ASSERT_TRUE(capture.Next(&call, 2000));
    EXPECT_EQ(call.bytes.size(), 32u);
    EXPECT_EQ(call.destination, 0x0A010015u);
    EXPECT_EQ(protocol::ReadU32(call.bytes.data() + 28), protocol::kCommandCall);
}

TEST_F(DiscoveryLab, FindsEveryKindAndAnApplianceOnAnotherNetwork) {
    BuildLab(kOneLan);
    Sim("s1", kMixed);
    Sim("far", kFar);
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 4));

    // NAS-ONE and FAR-AWAY share table 1, as the latter was described without a kind.
    EXPECT_EQ(endpoint.client.Table(1).size(), 2u);
    EXPECT_EQ(endpoint.client.Table(2).size(), 1u);
    EXPECT_EQ(endpoint.client.Table(3).size(), 1u);
    auto cells = endpoint.CellsByName();
    ASSERT_EQ(cells.size(), 4u);
    const app::RowCells& one = cells["NAS-ONE"];
    EXPECT_EQ(one[1], "10.1.0.11 (固定)");
    EXPECT_EQ(one[2], "");
    EXPECT_EQ(one[6], "C:45% D:100% ");
    EXPECT_EQ(one[8], "WSS2012");
    EXPECT_EQ(one[13], "●");
    const app::RowCells& two = cells["KTR-TWO"];
    EXPECT_EQ(two[5], "nonsupport");
    EXPECT_EQ(two[8], "KTR-4 シリーズ 1.20");
    EXPECT_EQ(two[13], "");
    const app::RowCells& three = cells["ARRAY3"];
    EXPECT_EQ(three[1], "10.1.0.13 (固定)");
    EXPECT_EQ(three[2], "   -");
    // failedDisks is a bit mask: 5 is binary 101, so disks 0 and 2 are marked and disk 1 is left
    // out.
    EXPECT_EQ(three[5], "エラーHDD0:x HDD2:x ");
    // The simulated hardware address carries the IP address in its last four bytes: 0A-01-00-0D is
    // 10.1.0.13.
    EXPECT_EQ(three[9], "02-00-0A-01-00-0D");
    EXPECT_EQ(three[11], "   -");
    const app::RowCells& far = cells["FAR-AWAY"];
    EXPECT_EQ(far[1], "192.168.77.5 (固定)");
    // The states 1, 2, 0, 4 of disks 0 to 3 become o, x, nothing and R, so disk 2 is missing from
    // the cell while disk 3 keeps its number.
    EXPECT_EQ(far[5], "エラー 0:o 1:x 3:R ");
    // Rows come in the order of the tables: kind 1, then 2, then 3.
    EXPECT_EQ(endpoint.rows.rowRefs[2], (protocol::ListRowRef{2, 2, 0}));
    // Kinds 2 and 3 share the first number, 2, and are told apart by the second, which is the
    // record's kind.
    EXPECT_EQ(endpoint.rows.rowRefs[3], (protocol::ListRowRef{2, 3, 0}));
}

// The two LANs are not connected, so a request leaving by one interface alone would find only one
// appliance. Both rows appear only if the search goes out on eth0 and eth1.
TEST_F(DiscoveryLab, HostOnTwoLansFindsTheAppliancesOfBoth) {
    BuildLab(R"(
lan a
lan b
iface host eth0 a 10.1.0.1/24
iface host eth1 b 10.2.0.1/24
iface s1 eth0 a 10.1.0.11/24
iface s2 eth0 b 10.2.0.21/24
)");
    Sim("s1", OneDevice("ON-LAN-A", "10.1.0.11"));
    Sim("s2", OneDevice("ON-LAN-B", "10.2.0.21"));
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 2));
    auto cells = endpoint.CellsByName();
    EXPECT_EQ(cells["ON-LAN-A"][1], "10.1.0.11 (固定)");
    EXPECT_EQ(cells["ON-LAN-B"][1], "10.2.0.21 (固定)");
}

TEST_F(DiscoveryLab, ApplianceThatAnswersAgainMovesToTheEndOfItsTable) {
    BuildLab(kOneLan);
    Sim("s1", OneDevice("FIRST", "10.1.0.11"));
    Sim("s2", OneDevice("SECOND", "10.1.0.21"));
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 2));
    // Which appliance answers first is not fixed, so the front one is looked up. Its name is kept
    // as a copy because the next search reorders the table.
    const std::string front = endpoint.client.Table(1)[0].Text(protocol::kHostName);
    const std::string frontAddress = front == "FIRST" ? "10.1.0.11" : "10.1.0.21";
    const int before = endpoint.notifications;

    // Asked alone, the front appliance answers again.
    ASSERT_EQ(endpoint.client.Search(2010, frontAddress.c_str(), nullptr), 1);
    // Both rows are listed already, so a row count would be met at once; the notification count
    // shows that the new reply was handled.
    ASSERT_TRUE(endpoint.PumpUntil([&] { return endpoint.notifications == before + 1; }));
    // Still two: the repeated reply replaces the old record and adds no second one.
    ASSERT_EQ(endpoint.client.Table(1).size(), 2u);
    EXPECT_EQ(endpoint.client.Table(1)[1].Text(protocol::kHostName), front);
    EXPECT_EQ(endpoint.rows.RecordOfRow(1).Text(protocol::kHostName), front);
}

TEST_F(DiscoveryLab, SecondOpenStartsFromEmptyTables) {
    BuildLab(kOneLan);
    Sim("s1", kMixed);
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 3));

    ASSERT_TRUE(endpoint.Open());
    // Checked before any messages are pumped, so the zero comes from Open() itself. It also means
    // the wait below can be met only by fresh replies.
    EXPECT_EQ(endpoint.Listed(), 0u);
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 3));
}

TEST_F(DiscoveryLab, BrokenAndForeignDatagramsAreDroppedWithoutHarm) {
    BuildLab(kOneLan);
    Sim("s1", OneDevice("REAL", "10.1.0.11"),
        {"--also-send", "garbage,short,foreign,oversize,wrong-command"});
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    // Set before Open() and the search, so the trace covers every datagram received.
    endpoint.client.SetTraceStream(trace);
    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 1));
    // The broken ones follow the reply; give them time to be read.
    endpoint.PumpFor(300);
    // Closed before the trace is read back, so no further line is added during the count.
    endpoint.client.Close();

    EXPECT_EQ(endpoint.Listed(), 1u);
    // The short reply and the other command are recognised and traced, yet neither notifies the
    // window nor adds a row.
    EXPECT_EQ(endpoint.notifications, 1);
    EXPECT_EQ(endpoint.client.Table(1)[0].Text(protocol::kHostName), "REAL");
    // Recognised: the reply, the short reply and the other command; the
    // foreign, garbage and oversized datagrams are not.
    std::rewind(trace);
    int lines = 0;
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, trace) != nullptr) {
        // Compared letter for letter, so the spelling must match the client's. The line is 27
        // characters long and fits the buffer, so each fgets call reads one whole line.
        EXPECT_STREQ(buffer, "OnReceive get tergetpacket\n");
        ++lines;
    }
    std::fclose(trace);
    EXPECT_EQ(lines, 3);
}

TEST_F(DiscoveryLab, ReadinessMessageQueuedAfterCloseStoresNothing) {
    BuildLab(kOneLan);
    Sim("s1", kMixed);
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 3));
    const int before = endpoint.notifications;

    // The replies of a second search wait unread when the endpoint closes;
    // a readiness message still queued then must find no socket.
    ASSERT_EQ(endpoint.client.Search(2010, nullptr, nullptr), 1);
    pollfd waiting{endpoint.client.Socket(), POLLIN, 0};
    // poll only reports that a reply has arrived and takes nothing from the socket. Pumping the
    // loop here would read it and spoil the case.
    ASSERT_EQ(poll(&waiting, 1, 2000), 1);
    endpoint.client.Close();
    // Posted by hand after Close(), so the late message is certain to be there and does not depend
    // on timing.
    endpoint.loop.PostMessage(protocol::CHostConf_Client::kSocketMessage, 0, 0);
    endpoint.PumpFor(200);
    EXPECT_EQ(endpoint.notifications, before);
    // Close() keeps the tables: the three rows of the first search remain.
    EXPECT_EQ(endpoint.Listed(), 3u);
}

TEST_F(DiscoveryLab, SetAddressBringsAnApplianceOntoTheHostsNetwork) {
    BuildLab(kOneLan);
    // With --move-interface the simulator takes on the address it is sent, so the second search
    // can find it there.
    LabProcess& far = Sim("far", kFar, {"--move-interface"});
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 1));

    // A copy, taken before the next Open() empties the tables. Only the address and mask of the
    // primary block are changed; the rest goes back as received.
    DeviceRecord record = endpoint.rows.RecordOfRow(0);
    protocol::AddressBlock primary = record.GetBlock(Block::Primary);
    // One byte per octet, highest first: 0A, 01, 00, 4D are 10, 1, 0, 77.
    primary.address = 0x0A01004D;  // 10.1.0.77
    primary.subnetMask = 0xFFFFFF00;
    record.SetBlock(Block::Primary, primary);
    ASSERT_TRUE(endpoint.Open());
    ASSERT_EQ(
        endpoint.client.SendSetAddress(2010, &endpoint.rows.rowRefs[0], record, nullptr, nullptr),
        1);
    // Waiting for this line also keeps the next search from starting before the request has
    // arrived.
    EXPECT_EQ(Line(far), "set-address FAR-AWAY 10.1.0.77 255.255.255.0");

    ASSERT_TRUE(endpoint.Open());
    ASSERT_NO_FATAL_FAILURE(SearchUntilListed(endpoint, 1));
    EXPECT_EQ(endpoint.CellsByName()["FAR-AWAY"][1], "10.1.0.77 (固定)");
}

TEST_F(DiscoveryLab, CallRequestReachesTheAppliance) {
    BuildLab(kOneLan);
    LabProcess& sim = Sim("s1", kMixed);
    InsideNamespace host(lab->Namespace("host"));
    WindowEndpoint endpoint;
    ASSERT_TRUE(endpoint.Open());
    // No search comes first: a call needs only the kind and the address, not a listed row.
    ASSERT_EQ(endpoint.client.SendCall(2010, 2, "10.1.0.12", nullptr), 1);
    EXPECT_EQ(Line(sim), "call KTR-TWO 2");
}

TEST_F(DiscoveryLab, NorvaneFindListsMixedAppliancesAsJson) {
    BuildLab(kOneLan);
    Sim("s1", kMixed);
    Sim("far", kFar);
    // The tool runs as its own process inside the host namespace, so the test does not enter that
    // namespace itself.
    auto find = lab->Spawn("host", {NorvaneFindPath(), "--json", "--seconds", "1.5"});
    ASSERT_NE(find, nullptr);
    std::string output;
    ASSERT_EQ(find->Wait(&output), 0);
    // With exceptions turned off, bad JSON gives a discarded value, and the assertion below can
    // print the output that failed to parse.
    const nlohmann::json document = nlohmann::json::parse(output, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << output;
    std::map<std::string, nlohmann::json> byName;
    for (const nlohmann::json& device : document["devices"]) {
        ASSERT_EQ(device["cells"].size(), 16u);
        // Keyed by the name in cell 0, since the order in which replies arrive is not fixed.
        byName[device["cells"][0]] = device;
    }
    ASSERT_EQ(byName.size(), 4u) << output;
    EXPECT_EQ(byName["NAS-ONE"]["packetIdKind"], 1);
    EXPECT_EQ(byName["NAS-ONE"]["cells"][13], "●");
    EXPECT_EQ(byName["KTR-TWO"]["recordKind"], 2);
    EXPECT_EQ(byName["KTR-TWO"]["cells"][8], "KTR-4 シリーズ 1.20");
    // The two numbers differ here alone: kind 3 shares the packet identifier of kind 2, and only
    // the record tells them apart.
    EXPECT_EQ(byName["ARRAY3"]["packetIdKind"], 2);
    EXPECT_EQ(byName["ARRAY3"]["recordKind"], 3);
    EXPECT_EQ(byName["ARRAY3"]["cells"][5], "エラーHDD0:x HDD2:x ");
    EXPECT_EQ(byName["FAR-AWAY"]["cells"][1], "192.168.77.5 (固定)");
    // The trace line stays off standard output.
    EXPECT_EQ(output.find("OnReceive"), std::string::npos);
}

TEST_F(DiscoveryLab, NorvaneFindChecksAnAddressByEchoRequests) {
    BuildLab(kOneLan);
    const struct {
        const char* address;
        const char* answer;
    } cases[] = {{"10.1.0.11/24", "none\n"}, {"10.1.0.99/24", "free 10.1.0.99/255.255.255.0\n"}};
    for (const auto& c : cases) {
        auto find = lab->Spawn("host", {NorvaneFindPath(), "--check-address", c.address,
                                        "--attempts", "1", "--timeout-ms", "300"});
        ASSERT_NE(find, nullptr);
        std::string output;
        EXPECT_EQ(find->Wait(&output), 0);
        EXPECT_EQ(output, c.answer) << c.address;
    }
}

}  // namespace
}  // namespace norvane::lab
