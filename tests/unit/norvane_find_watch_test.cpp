// What --watch reports from one search to the next, without a network.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/fixed_net_info_source.h"
#include "tests/support/record_builder.h"
#include "tools/norvane_find/watch_mode.h"

namespace norvane::find {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using testing_support::RecordBuilder;

// The last MAC byte tells appliances of one kind apart, so two calls with the same macEnd describe
// the same appliance: Appliance("ALPHA", 1, "OTHER-WG") is ALPHA with one field changed, not a
// newcomer.
DeviceRecord Appliance(const char* name, uint8_t macEnd, const char* workgroup = "WG") {
    return RecordBuilder()
        .Name(name)
        .Text(protocol::kWorkgroup, workgroup)
        .Mac(Block::Primary, {0x00, 0x90, 0xFE, 0, 0, macEnd})
        .Build();
}

class WatchTest : public testing::Test {
protected:
    // The events since the last call, as "event name".
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const std::string& line : lines) {
            const nlohmann::json event = nlohmann::json::parse(line);
            events.push_back(event["event"].get<std::string>() + " " +
                             event["fields"]["name"].get<std::string>());
        }
        // Emptied so that the next call returns only later events; otherwise a quiet search would
        // seem to repeat those of the search before.
        lines.clear();
        return events;
    }
    // Plays one whole search: the replies in the given order, then the end, which is where absent
    // appliances are noticed. An empty list still counts as a search that nobody answered.
    void Search(const std::vector<std::pair<DeviceRecord, uint32_t>>& replies) {
        for (const auto& [record, kind] : replies) {
            watch.Seen(record, kind, netInfo, "2027-01-04T22:42:18.123Z");
        }
        watch.SearchEnded(netInfo, "2027-01-04T22:42:19.000Z");
    }

    net::FixedSource source;
    const net::CNetInfo netInfo{1, source};
    std::vector<std::string> lines;
    // Declared after lines, which its callback fills. With 2, an appliance is reported gone at the
    // end of the second search in a row that it misses.
    ApplianceWatch watch{2, [this](const std::string& line) { lines.push_back(line); }};
};

TEST_F(WatchTest, AppliancesAppearChangeAndGoOnce) {
    const DeviceRecord a = Appliance("ALPHA", 1);
    const DeviceRecord b = Appliance("BETA", 2);
    DeviceRecord quietlyOther = a;
    quietlyOther.MutableImage()[258] = 0x55;  // a byte that no field reads
    // Bytes 32 to 37 equal in kinds 2 and 3: two appliances, keyed apart.
    const DeviceRecord two = RecordBuilder()
                                 .Name("TWO")
                                 .Flags(protocol::FlagKind2Layout)
                                 .Mac(Block::Primary, {0x00, 0x90, 0xFE, 0, 0, 1})
                                 .Build();
    // One watch lives through all rows, so each row builds on the state left by those before it
    // and the order matters. BETA misses search 2 but answers in 3, which clears the miss; it then
    // misses 4 and 5 and is gone in 5. ALPHA misses 5, answers in 6, misses 7 and 8 and is gone in
    // 8.
    const struct {
        std::vector<std::pair<DeviceRecord, uint32_t>> replies;
        std::vector<std::string> events;
    } searches[] = {
        {{{a, 1}, {b, 1}, {a, 1}}, {"appeared ALPHA", "appeared BETA"}},
        // B misses one search: not gone yet.
        {{{a, 1}}, {}},
        {{{quietlyOther, 1}, {b, 1}}, {}},
        {{{Appliance("ALPHA", 1, "OTHER-WG"), 1}}, {"changed ALPHA"}},
        {{{two, 2}, {two, 3}}, {"appeared TWO", "appeared TWO", "gone BETA"}},
        // The same appliance twice in one search, changed in between.
        {{{a, 1}, {Appliance("ALPHA", 1, "OTHER-WG"), 1}, {two, 2}, {two, 3}},
         {"changed ALPHA", "changed ALPHA"}},
        {{}, {}},
        {{}, {"gone ALPHA", "gone TWO", "gone TWO"}},
        {{{b, 1}}, {"appeared BETA"}},
    };
    for (size_t i = 0; i < std::size(searches); ++i) {
        Search(searches[i].replies);
        EXPECT_EQ(Events(), searches[i].events) << "search " << i + 1;
    }
    // Gone appliances are forgotten, not just marked: ALPHA and both TWO entries have left, and
    // only BETA, back in the last search, remains.
    EXPECT_EQ(watch.Remembered(), 1u);
}

TEST_F(WatchTest, EachEventIsOneLineWithTheFieldsOfJson) {
    // Control characters in a name or workgroup come from the network and must not reach the
    // terminal or split the line.
    const DeviceRecord hostile = Appliance("\x1b[2J\r\nFAKE", 7, "\x1b]52;c;eA==\x07");
    watch.Seen(hostile, 1, netInfo, "2027-01-04T22:42:18.123Z");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find_first_of("\r\n\x1b\x07"), std::string::npos) << lines[0];
    // The ordered type keeps the keys as written, while plain json would sort them and hide a
    // changed order. Parsing also undoes the escapes, so the checks below show that the text comes
    // through unaltered.
    const nlohmann::ordered_json event = nlohmann::ordered_json::parse(lines[0]);
    std::vector<std::string> keys;
    for (const auto& [key, value] : event.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"event", "time", "packetIdKind", "recordKind",
                                              "cells", "fields"}));
    EXPECT_EQ(event["event"], "appeared");
    EXPECT_EQ(event["time"], "2027-01-04T22:42:18.123Z");
    EXPECT_EQ(event["cells"].size(), 16u);
    EXPECT_EQ(event["fields"]["name"], "\x1b[2J\r\nFAKE");
    EXPECT_EQ(event["fields"]["key"], "00-90-FE-00-00-07");
    EXPECT_EQ(event["fields"]["workgroup"], "\x1b]52;c;eA==\x07");
}

TEST(WatchTime, IsUtcWithMilliseconds) {
    // regex_match has to cover the whole text, so anything before the year or after the Z fails.
    // It checks the shape, not the calendar.
    EXPECT_TRUE(std::regex_match(
        UtcTimeText(), std::regex(R"(20\d\d-[01]\d-[0-3]\dT[0-2]\d:[0-5]\d:[0-6]\d\.\d{3}Z)")))
        << UtcTimeText();
}

}  // namespace
}  // namespace norvane::find
