// norvane-find's command line and output, without a network.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/norvane_find/find_options.h"
#include "tools/norvane_find/row_output.h"

namespace norvane::find {
namespace {

TEST(NorvaneFindOptions, AcceptsWhatTheUsageSays) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        double seconds;
        int addressMode;
    } cases[] = {
        {{}, true, 3, 0},
        {{"--seconds", "0.25", "--json"}, true, 0.25, 0},
        {{"--seconds", "0"}, false, 0, 0},
        {{"--seconds", "-1"}, false, 0, 0},
        {{"--seconds", "nan"}, false, 0, 0},
        {{"--seconds", "2x"}, false, 0, 0},
        {{"--seconds"}, false, 0, 0},
        {{"--free-address", "10.1.0.0/24", "--attempts", "2"}, true, 3, 1},
        {{"--check-address", "10.1.0.9/255.255.255.0", "--timeout-ms", "500"}, true, 3, 2},
        {{"--check-address", "10.1.0.9"}, false, 0, 0},
        {{"--free-address", "10.1.0.0/24", "--check-address", "10.1.0.9/24"}, false, 0, 0},
        {{"--attempts", "2"}, false, 0, 0},
        {{"--free-address", "10.1.0.0/24", "--attempts", "0"}, false, 0, 0},
        {{"--free-address", "10.1.0.0/24", "--json"}, false, 0, 0},
        {{"--verbose"}, false, 0, 0},
    };
    for (const auto& c : cases) {
        FindOptions options;
        std::string error;
        const bool ok = ParseFindOptions(c.args, &options, &error);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        ASSERT_EQ(ok, c.ok) << shown << " " << error;
        if (ok) {
            EXPECT_EQ(options.seconds, c.seconds) << shown;
            EXPECT_EQ(options.addressMode, c.addressMode) << shown;
        } else {
            EXPECT_FALSE(error.empty()) << shown;
        }
    }
}

TEST(NorvaneFindOptions, SetAddressTakesTheApplianceAndItsNewAddress) {
    using Mac = std::array<uint8_t, 6>;
    const Mac mac = {0x00, 0x90, 0xFE, 0x0A, 0x1B, 0x2C};
    const struct {
        std::vector<std::string> args;
        bool ok;
        Mac mac;
        uint32_t gateway;
        bool noCheck;
        double seconds;
    } cases[] = {
        {{"--set-address", "00:90:fe:0a:1b:2c", "10.1.0.7/24"}, true, mac, 0, false, 60},
        {{"--set-address", "00-90-FE-0A-1B-2C", "10.1.0.7/255.255.255.0", "--gateway", "10.1.0.254",
          "--no-check", "--seconds", "5", "--json"},
         true,
         mac,
         0x0A0100FE,
         true,
         5},
        {{"--set-address", "00:90:fe:0a:1b", "10.1.0.7/24"}, false, {}, 0, false, 0},
        {{"--set-address", "00:90-fe:0a:1b:2c", "10.1.0.7/24"}, false, {}, 0, false, 0},
        {{"--set-address", "00:90:fe:0a:1b:2g", "10.1.0.7/24"}, false, {}, 0, false, 0},
        {{"--set-address", "00:90:fe:0a:1b:2c"}, false, {}, 0, false, 0},
        {{"--set-address", "00:90:fe:0a:1b:2c", "10.1.0.7"}, false, {}, 0, false, 0},
        {{"--set-address", "00:90:fe:0a:1b:2c", "10.1.0.7/24", "--gateway", "10.1.0"},
         false,
         {},
         0,
         false,
         0},
        {{"--gateway", "10.1.0.254"}, false, {}, 0, false, 0},
        {{"--no-check"}, false, {}, 0, false, 0},
        {{"--set-address", "00:90:fe:0a:1b:2c", "10.1.0.7/24", "--check-address", "10.1.0.9/24"},
         false,
         {},
         0,
         false,
         0},
    };
    for (const auto& c : cases) {
        FindOptions options;
        std::string error;
        const bool ok = ParseFindOptions(c.args, &options, &error);
        const std::string shown = c.args.size() > 1 ? c.args[1] : c.args[0];
        ASSERT_EQ(ok, c.ok) << shown << " " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << shown;
            continue;
        }
        EXPECT_TRUE(options.setAddress);
        EXPECT_EQ(options.mac, c.mac) << shown;
        EXPECT_EQ(options.address, 0x0A010007u);
        EXPECT_EQ(options.mask, 0xFFFFFF00u);
        EXPECT_EQ(options.gateway, c.gateway) << shown;
        EXPECT_EQ(options.noCheck, c.noCheck) << shown;
        EXPECT_EQ(options.seconds, c.seconds) << shown;
    }
    EXPECT_NE(std::string(kFindUsage).find("--set-address MAC ADDRESS/MASK"), std::string::npos);
}

TEST(NorvaneFindOutput, WideCharactersTakeTwoColumns) {
    EXPECT_EQ(DisplayWidth("NAS-1"), 5);
    EXPECT_EQ(DisplayWidth("サーバーアプライアンス名"), 24);
    EXPECT_EQ(DisplayWidth("KTR-4 シリーズ"), 14);
    EXPECT_EQ(DisplayWidth("●"), 1);
    EXPECT_EQ(DisplayWidth("\xEF\xBF\xBD"), 1);
}

app::DeviceRows TwoRows(std::vector<protocol::DeviceRecord>* kind1,
                        std::vector<protocol::DeviceRecord>* kind3) {
    protocol::DeviceRecord a;
    a.SetRawText(protocol::kHostName, "\x83\x69\x83\x58");  // ナス
    a.SetBlock(protocol::Block::Primary, {0x0A01000B, 0xFFFFFF00, 0, 0, {0, 1, 2, 3, 4, 5}});
    kind1->push_back(a);
    protocol::DeviceRecord b;
    b.SetRawText(protocol::kHostName, "LONGER-NAME");
    kind3->push_back(b);
    std::vector<protocol::DeviceRecord> none;
    return app::BuildRows({kind1, &none, kind3}, std::nullopt);
}

TEST(NorvaneFindOutput, TableColumnsLineUpByDisplayWidth) {
    std::vector<protocol::DeviceRecord> kind1, kind3;
    const std::string table = RowsAsTable(TwoRows(&kind1, &kind3));
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = table.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(table.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 3u);
    // The address column starts at the same display column in every line.
    const auto column = [](const std::string& line, const std::string& text) {
        return DisplayWidth(line.substr(0, line.find(text)));
    };
    EXPECT_EQ(column(lines[0], "IPアドレス-1"), column(lines[1], "10.1.0.11"));
    EXPECT_EQ(column(lines[1], "10.1.0.11"), column(lines[2], "   -"));
    EXPECT_EQ(lines[1].find("ナス"), 0u);
    // Columns 14 and 15 are empty in every row and left out.
    EXPECT_EQ(lines[0].find("RavarOdor"), std::string::npos);
    EXPECT_EQ(RowsAsTable(app::DeviceRows{}), "");
}

TEST(NorvaneFindOutput, JsonHasTheDocumentedShape) {
    std::vector<protocol::DeviceRecord> kind1, kind3;
    const std::string text = RowsAsJson(TwoRows(&kind1, &kind3));
    EXPECT_EQ(text.rfind(R"({"devices":[{"packetIdKind":1,"recordKind":1,"cells":["ナス",)", 0), 0u)
        << text;
    const nlohmann::json document = nlohmann::json::parse(text);
    ASSERT_EQ(document["devices"].size(), 2u);
    EXPECT_EQ(document["devices"][1]["packetIdKind"], 2);
    EXPECT_EQ(document["devices"][1]["recordKind"], 3);
    EXPECT_EQ(document["devices"][1]["cells"].size(), 16u);
    EXPECT_EQ(document["devices"][1]["cells"][1], "   -");
    EXPECT_EQ(RowsAsJson(app::DeviceRows{}), "{\"devices\":[]}\n");
}

}  // namespace
}  // namespace norvane::find
