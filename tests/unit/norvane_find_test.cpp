// norvane-find's command line and output, without a network.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "tests/support/fixed_net_info_source.h"
#include "tests/support/record_builder.h"
#include "tests/unit/norvane_find_hostile.h"
#include "tools/norvane_find/address_network.h"
#include "tools/norvane_find/device_fields.h"
#include "tools/norvane_find/find_options.h"
#include "tools/norvane_find/row_output.h"

namespace norvane::find {
namespace {

// The parser is driven straight from argument lists, and a row states its full outcome. On refused
// rows the numeric columns are placeholders, since the loop compares them only after a successful
// parse.
TEST(NorvaneFindOptions, AcceptsWhatTheUsageSays) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        // Compared exactly as doubles. The row without arguments shows that 3 is what a search
        // gets when --seconds is not given; 86400 itself is still accepted and 86400.001 is not.
        double seconds;
        // 0 when neither address option is given, 1 for --free-address and 2 for --check-address.
        // The table for RefuseAddressSearch further down uses the same two numbers as its mode.
        int addressMode;
    } cases[] = {
        {{}, true, 3, 0},
        {{"--seconds", "0.25", "--json"}, true, 0.25, 0},
        {{"--seconds", "0"}, false, 0, 0},
        {{"--seconds", "-1"}, false, 0, 0},
        {{"--seconds", "3."}, true, 3, 0},
        {{"--seconds", "86400"}, true, 86400, 0},
        {{"--seconds", "86400.001"}, false, 0, 0},
        // Plain decimal numbers only.
        {{"--seconds", "nan"}, false, 0, 0},
        {{"--seconds", "inf"}, false, 0, 0},
        {{"--seconds", "0x1"}, false, 0, 0},
        {{"--seconds", " 1"}, false, 0, 0},
        {{"--seconds", "1 "}, false, 0, 0},
        {{"--seconds", "+1"}, false, 0, 0},
        {{"--seconds", "1e-300"}, false, 0, 0},
        {{"--seconds", "1e2"}, false, 0, 0},
        {{"--seconds", "1.2.3"}, false, 0, 0},
        {{"--seconds", "."}, false, 0, 0},
        {{"--seconds", ""}, false, 0, 0},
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
        // Options and error are made anew for each row, so the defaults are really those of
        // FindOptions and a value parsed by one row cannot carry over into the next.
        FindOptions options;
        std::string error;
        const bool ok = ParseFindOptions(c.args, &options, &error);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        // An assertion rather than an expectation: after a wrong verdict the comparisons below
        // mean nothing, so the test ends at that row and prints the parser's own message.
        ASSERT_EQ(ok, c.ok) << shown << " " << error;
        if (ok) {
            EXPECT_EQ(options.seconds, c.seconds) << shown;
            EXPECT_EQ(options.addressMode, c.addressMode) << shown;
        } else {
            // Here it is enough that a refusal brings some text; the wording is pinned down in
            // EveryRefusalSaysWhyAndTheLimits.
            EXPECT_FALSE(error.empty()) << shown;
        }
    }
}

TEST(NorvaneFindOptions, SetAddressTakesTheApplianceAndItsNewAddress) {
    using Mac = std::array<uint8_t, 6>;
    // The six bytes that both spellings must yield. The refused rows differ from them by one flaw
    // each: five bytes instead of six, colons mixed with a dash, or the digit g.
    const Mac mac = {0x00, 0x90, 0xFE, 0x0A, 0x1B, 0x2C};
    const struct {
        std::vector<std::string> args;
        bool ok;
        Mac mac;
        uint32_t gateway;
        bool noCheck;
        // With --set-address the default is 60 seconds, not the 3 of a search; a --seconds on the
        // command line still replaces it, as the row with 5 shows.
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
        // The second argument is mostly the hardware address, which tells rows apart better than
        // the option's name. The row with just --no-check has no second argument, hence the size
        // test before indexing.
        const std::string shown = c.args.size() > 1 ? c.args[1] : c.args[0];
        ASSERT_EQ(ok, c.ok) << shown << " " << error;
        if (!ok) {
            EXPECT_FALSE(error.empty()) << shown;
            // What a refused parse leaves in the options is not compared, so the remaining columns
            // of those rows are just fillers.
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
    // Ties the help text to the parser: renaming the option or its operands in one place without
    // the other fails here.
    EXPECT_NE(std::string(kFindUsage).find("--set-address MAC ADDRESS/MASK"), std::string::npos);
}

TEST(NorvaneFindOutput, WideCharactersTakeTwoColumns) {
    EXPECT_EQ(DisplayWidth("NAS-1"), 5);
    // Twelve characters of two columns each give 24, although the text is 36 bytes long in UTF-8.
    EXPECT_EQ(DisplayWidth("サーバーアプライアンス名"), 24);
    // Six narrow characters, the space included, and four wide ones: 6 + 4 * 2 = 14.
    EXPECT_EQ(DisplayWidth("KTR-4 シリーズ"), 14);
    EXPECT_EQ(DisplayWidth("●"), 1);
    // These three bytes are U+FFFD, the replacement character; it counts as one column, not as
    // three bytes.
    EXPECT_EQ(DisplayWidth("\xEF\xBF\xBD"), 1);
}

// Appends one appliance to each of the caller's vectors. The tests rely on the order of the
// resulting rows: first the kind 1 appliance with an address, then the kind 3 one without, whose
// name is longer.
app::DeviceRows TwoRows(std::vector<protocol::DeviceRecord>* kind1,
                        std::vector<protocol::DeviceRecord>* kind3) {
    protocol::DeviceRecord a;
    // The name goes in as Shift_JIS, two bytes per character, while the tests look for it in
    // UTF-8, so this row also covers the conversion on the way to the output.
    a.SetRawText(protocol::kHostName, "\x83\x69\x83\x58");  // ナス
    // 0x0A01000B is 10.1.0.11. No DHCP flag is set on this record, which is why the CSV test
    // expects the address with the note 固定.
    a.SetBlock(protocol::Block::Primary, {0x0A01000B, 0xFFFFFF00, 0, 0, {0, 1, 2, 3, 4, 5}});
    kind1->push_back(a);
    protocol::DeviceRecord b;
    // No block is set on this record, so its address cell falls back to the text "   -" that the
    // table and JSON tests look for.
    b.SetRawText(protocol::kHostName, "LONGER-NAME");
    kind3->push_back(b);
    std::vector<protocol::DeviceRecord> none;
    return app::BuildRows({kind1, &none, kind3}, std::nullopt);
}

TEST(NorvaneFindOutput, TableColumnsLineUpByDisplayWidth) {
    std::vector<protocol::DeviceRecord> kind1, kind3;
    const std::string table = RowsAsTable(TwoRows(&kind1, &kind3));
    std::vector<std::string> lines;
    // The condition of the loop finds the line end and sets `end`. Text after the last line feed
    // would not be collected, so three lines also means that the title line and both rows are each
    // terminated.
    for (size_t start = 0, end; (end = table.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(table.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 3u);
    // The address column starts at the same display column in every line.
    const auto column = [](const std::string& line, const std::string& text) {
        // find() counts bytes, which differ between Japanese and ASCII lines, so the part before
        // the match is measured in display columns. If the text is missing, substr returns the
        // whole line and its full width is compared instead.
        return DisplayWidth(line.substr(0, line.find(text)));
    };
    EXPECT_EQ(column(lines[0], "IPアドレス-1"), column(lines[1], "10.1.0.11"));
    // The three spaces belong to the cell. Searching for them together with the dash finds the
    // start of the cell even though padding spaces stand before it, and it skips the dash inside
    // LONGER-NAME.
    EXPECT_EQ(column(lines[1], "10.1.0.11"), column(lines[2], "   -"));
    EXPECT_EQ(lines[1].find("ナス"), 0u);
    // Columns 14 and 15 are empty in every row and left out.
    EXPECT_EQ(lines[0].find("RavarOdor"), std::string::npos);
    // Without rows there is no title line either, unlike JSON, which still writes an empty list.
    EXPECT_EQ(RowsAsTable(app::DeviceRows{}), "");
}

TEST(NorvaneFindOutput, JsonHasTheDocumentedShape) {
    std::vector<protocol::DeviceRecord> kind1, kind3;
    // The network data comes from a fixed source, not from the system, so the result does not
    // depend on the machine that runs the test.
    net::FixedSource source;
    const net::CNetInfo netInfo(1, source);
    const std::string text = RowsAsJson(TwoRows(&kind1, &kind3), netInfo);
    // The beginning is compared as text because nlohmann::json sorts the keys of an object when it
    // parses, so the order in which they were written can't be seen in the document below. rfind
    // with position 0 matches at the start of the text and nowhere else.
    EXPECT_EQ(text.rfind(R"({"devices":[{"packetIdKind":1,"recordKind":1,"cells":["ナス",)", 0), 0u)
        << text;
    const nlohmann::json document = nlohmann::json::parse(text);
    ASSERT_EQ(document["devices"].size(), 2u);
    // The two numbers are independent: a kind 3 record is reported under packet kind 2.
    EXPECT_EQ(document["devices"][1]["packetIdKind"], 2);
    EXPECT_EQ(document["devices"][1]["recordKind"], 3);
    // The cells cover all 16 columns, also those that the table leaves out because they are empty
    // in every row, so a reader can rely on their positions.
    EXPECT_EQ(document["devices"][1]["cells"].size(), 16u);
    EXPECT_EQ(document["devices"][1]["cells"][1], "   -");
    EXPECT_EQ(document["devices"][1]["fields"]["name"], "LONGER-NAME");
    EXPECT_EQ(RowsAsJson(app::DeviceRows{}, netInfo), "{\"devices\":[]}\n");
}

}  // namespace
}  // namespace norvane::find

namespace norvane::find {
namespace {

using protocol::Block;
using testing_support::Ip;
using testing_support::RecordBuilder;

TEST(NorvaneFindOptions, EveryRefusalSaysWhyAndTheLimits) {
    const struct {
        std::vector<std::string> args;
        // A part of the message, searched for as a substring. Most rows hold the reason and the
        // limits, some just the piece that differs from an earlier row.
        const char* says;
    } cases[] = {
        {{"--seconds", "1e9"},
         "--seconds needs a number of seconds more than 0 and at most 86400, not \"1e9\""},
        {{"--seconds", "0"}, "more than 0 and at most 86400, not \"0\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--free-address", "10.1.0.0/24", "--attempts", "-3"},
         "--attempts needs a whole number from 1 to 1000000, not \"-3\""},
        {{"--check-address", "10.1.0.9/24", "--timeout-ms", "99999999999"},
         "--timeout-ms needs a whole number from 1 to 1000000, not \"99999999999\""},
        {{"--free-address", "10.77.0.1/255.0.255.0"},
         "--free-address needs ADDRESS/MASK with a contiguous mask"},
        {{"--check-address", "10.1.0.9"}, "not \"10.1.0.9\""},
        {{"--free-address", "10.1.0.0/24", "--check-address", "10.1.0.9/24"},
         "give one of --free-address, --check-address and --set-address, not --free-address "
         "and --check-address"},
        {{"--set-address", "00:90:fe:0a:1b:2c", "10.1.0.7/24", "--free-address", "10.1.0.0/24"},
         "not --set-address and --free-address"},
        {{"--set-address", "00:90:fe:0a:1b", "10.1.0.7/24"}, "not \"00:90:fe:0a:1b\""},
        {{"--set-address", "00:90:fe:0a:1b:2c", "10.1.0.7/255.255.0.255"},
         "after the hardware address, not \"10.1.0.7/255.255.0.255\""},
        {{"--set-address", "00:90:fe:0a:1b:2c"}, "--set-address needs two values"},
        {{"--json", "--csv"}, "give one of --json and --csv"},
        {{"--json", "--no-header"}, "--no-header goes with the table or --csv"},
        {{"--check-address", "10.1.0.9/24", "--csv"}, "--check-address prints one line"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"-x"}, "unknown option -x"},
        {{"10.1.0.9"}, "unexpected argument \"10.1.0.9\""},
        {{"--gateway", "10.1.0.1"}, "--gateway and --no-check go with --set-address"},
        // A text that would act on the terminal is shown escaped.
        {{"--seconds", "\x1b[2J"}, "not \"\\x1b[2J\""},
        {{"--watch", "--interval", "0.5"}, "--interval needs a number of seconds from 1 to 86400"},
        {{"--watch", "--missing-after", "0"}, "--missing-after needs a whole number from 1"},
        {{"--interval", "5"}, "--interval and --missing-after go with --watch"},
        {{"--watch", "--csv"}, "--watch writes JSON lines"},
        {{"--watch", "--seconds", "2"}, "--csv, --no-header and --seconds go with one search"},
        {{"--watch", "--check-address", "10.1.0.9/24"},
         "--watch goes with the search for appliances, not with --check-address"},
    };
    for (const auto& c : cases) {
        FindOptions options;
        std::string error;
        EXPECT_FALSE(ParseFindOptions(c.args, &options, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The counterpart of the table: asking for help parses successfully and is no refusal, and
    // --no-header, refused together with --json above, is accepted with --csv.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-h"}, {"--help"}, {"--csv", "--no-header"}}) {
        FindOptions options;
        std::string error;
        EXPECT_TRUE(ParseFindOptions(args, &options, &error)) << args[0] << ": " << error;
    }
}

TEST(NorvaneFindOptions, HugeArgumentsAreCutInMessages) {
    // Digits alone, so --seconds and --attempts refuse it for its size rather than for a stray
    // character.
    const std::string huge(100000, '7');
    // Cut after 64 bytes, but not inside a UTF-8 sequence.
    std::string wide;
    // Thirty characters of three bytes make 90 bytes. Byte 64 would be the first byte of the 22nd
    // character, so the cut moves back to 21 whole characters, which are 63 bytes.
    for (int i = 0; i < 30; ++i) {
        wide += "名";
    }
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--seconds", huge}, "not \"" + std::string(64, '7') + "…\" (100000 bytes)"},
        {{"--attempts", huge}, "not \"" + std::string(64, '7') + "…\" (100000 bytes)"},
        {{"--set-address", huge, "10.1.0.7/24"}, "…\" (100000 bytes)"},
        {{"--" + huge}, "unknown option --" + std::string(62, '7') + "… (100002 bytes)"},
        {{huge}, "unexpected argument \"" + std::string(64, '7') + "…\" (100000 bytes)"},
        {{"--seconds", wide}, "not \"" + wide.substr(0, 63) + "…\" (90 bytes)"},
    };
    // The limit of 64 bytes covers the argument as typed. For the unknown option the two dashes
    // count as well, which leaves 62 sevens, and the size in brackets is 100002.
    for (const auto& c : cases) {
        FindOptions options;
        std::string error;
        EXPECT_FALSE(ParseFindOptions(c.args, &options, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Bounds the whole message, so an argument repeated uncut anywhere else in it would show
        // up here.
        EXPECT_LT(error.size(), 200u) << error;
    }
}

// The row with --interval before --watch matters: whether an option goes with --watch can be
// judged only once all arguments are read, not at the moment the option is met.
TEST(NorvaneFindOptions, WatchTakesItsIntervalAndMisses) {
    const struct {
        std::vector<std::string> args;
        // In seconds, 10 when not given. The row with 1 is the lower limit, while the refusal
        // table has 0.5 just below it.
        double interval;
        // A whole number, 3 when not given; the rows with 1 and 1000000 are both ends of the
        // accepted range.
        int missingAfter;
    } cases[] = {
        {{"--watch"}, 10, 3},
        {{"--watch", "--json", "--trace"}, 10, 3},
        {{"--interval", "2.5", "--watch", "--missing-after", "1"}, 2.5, 1},
        {{"--watch", "--interval", "1", "--missing-after", "1000000"}, 1, 1000000},
    };
    for (const auto& c : cases) {
        FindOptions options;
        std::string error;
        ASSERT_TRUE(ParseFindOptions(c.args, &options, &error)) << error;
        EXPECT_TRUE(options.watch);
        EXPECT_EQ(options.interval, c.interval);
        EXPECT_EQ(options.missingAfter, c.missingAfter);
    }
}

// RefuseAddressSearch returns an empty text when the search may run and otherwise the reason. The
// interfaces are passed in, so the rules are tested without looking at the networks of this
// machine.
TEST(NorvaneFindAddressNetwork, RefusesWhatLiesOutsideTheInterfacesOwnNetworks) {
    std::vector<net::LocalInterface> interfaces(2);
    interfaces[0] = {"lo", 1, Ip(127, 0, 0, 1), Ip(255, 0, 0, 0), true, false, true};
    interfaces[1] = {"eth0", 2, Ip(10, 20, 0, 5), Ip(255, 255, 255, 0), true, true, false};
    const struct {
        int mode;
        uint32_t address;
        int prefix;
        const char* says;  // empty: the search may run
    } cases[] = {
        {1, Ip(192, 168, 50, 20), 24, "no local interface on 192.168.50.0/24"},
        {2, Ip(192, 168, 50, 20), 24, "no local interface on 192.168.50.0/24"},
        {1, Ip(10, 20, 0, 77), 24, ""},
        {2, Ip(10, 20, 0, 77), 24, ""},
        {1, Ip(10, 20, 0, 0), 24, ""},
        {2, Ip(10, 20, 0, 0), 24, "10.20.0.0 is the address of the network 10.20.0.0/24 itself"},
        {2, Ip(10, 20, 0, 255), 24, "10.20.0.255 is the broadcast address of 10.20.0.0/24"},
        {2, Ip(10, 20, 0, 127), 25, "10.20.0.127 is the broadcast address of 10.20.0.0/25"},
        // A wider mask does not make another network local, nor widen the
        // search beyond the interface's own network.
        {1, Ip(10, 20, 9, 1), 16, "10.20.0.0/16 reaches beyond the local network 10.20.0.0/24"},
        {1, Ip(10, 20, 0, 9), 16, "10.20.0.0/16 reaches beyond the local network 10.20.0.0/24"},
        {2, Ip(10, 200, 0, 5), 8, "10.200.0.5 is not on the local network 10.20.0.0/24"},
        {2, Ip(8, 8, 8, 8), 1, "8.8.8.8 is not on the local network "},
        {1, Ip(8, 8, 8, 8), 1, "0.0.0.0/1 reaches beyond the local network "},
        {2, Ip(10, 20, 0, 9), 8, ""},
        {2, Ip(10, 20, 0, 9), 30, ""},
        {1, Ip(10, 20, 0, 9), 28, ""},
        {2, Ip(10, 20, 1, 9), 24, "no local interface on 10.20.1.0/24"},
        // /31 and /32 have no network or broadcast address of their own, and
        // no address that the search would probe.
        {2, Ip(10, 20, 0, 6), 31, ""},
        {2, Ip(10, 20, 0, 8), 32, ""},
        {1, Ip(10, 20, 0, 6), 31, "10.20.0.6/31 has no address to search"},
        {1, Ip(10, 20, 0, 8), 32, "10.20.0.8/32 has no address to search"},
        {1, Ip(10, 20, 0, 8), 30, ""},
        // Not a host of another computer.
        {2, Ip(10, 20, 0, 5), 24, "10.20.0.5 is an address of this computer"},
        {2, Ip(127, 0, 0, 9), 8, "127.0.0.9 is a loopback address"},
        {2, Ip(224, 0, 0, 1), 24, "224.0.0.1 is a multicast address"},
        {2, 0xFFFFFFFF, 32, "255.255.255.255 is the broadcast address of every network"},
        {2, 0, 24, "0.0.0.0 is no host's address"},
        // /0 is a mask without a network, not a mask with a gap.
        {1, Ip(10, 20, 0, 9), 0, "the mask 0.0.0.0 (/0) leaves no network"},
        {2, Ip(10, 20, 0, 9), 0, "the mask 0.0.0.0 (/0) leaves no network"},
    };
    for (const auto& c : cases) {
        const uint32_t mask = c.prefix == 0 ? 0 : ~uint32_t{0} << (32 - c.prefix);
        const std::string why = RefuseAddressSearch(c.mode, c.address, mask, interfaces);
        const std::string input = std::to_string(c.mode) + " " +
                                  protocol::DottedAddress(c.address) + "/" +
                                  std::to_string(c.prefix);
        // An expected acceptance needs its own comparison: an empty text is found in any string,
        // so the search below would pass for every refusal.
        if (*c.says == '\0') {
            EXPECT_EQ(why, "") << input;
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << input << ": " << why;
        }
    }
    // An interface that is down does not count.
    interfaces[1].up = false;
    // The same address and mask were accepted in the table while the interface was up, so the flag
    // alone makes the difference.
    EXPECT_EQ(RefuseAddressSearch(1, Ip(10, 20, 0, 77), Ip(255, 255, 255, 0), interfaces),
              "no local interface on 10.20.0.0/24");
}

// One appliance of each kind, its fields against the record they came from.
TEST(NorvaneFindFields, NamedValuesOfEachKindFollowTheRecord) {
    net::FixedSource source;
    source.adapters = {net::Adapter("eth0", {2, 0, 0, 0, 0, 1}, "10.1.0.1", "255.255.255.0")};
    const net::CNetInfo netInfo(1, source);

    // Kind 1: primary layout, Web UI by the OS code, a port and a path.
    protocol::DeviceRecord one = RecordBuilder()
                                     .Name("NAS-ONE")
                                     .Flags(protocol::FlagExtendedStatus |
                                            protocol::FlagRemoteDesktop | protocol::FlagPrimaryDhcp)
                                     .Address(Block::Primary, Ip(10, 1, 0, 11), 5)
                                     .Mac(Block::Primary, {0x00, 0x90, 0xFE, 0x0A, 0x1B, 0x2C})
                                     .Volumes({{'C', 72}, {0, 0}, {'D', 35}})
                                     .Disks({{1, 0}, {64, 35}})
                                     .Os(146)
                                     .Text(protocol::kWorkgroup, "\x8d\xec\x8b\xc6")
                                     .Text(protocol::kWebUiPath, "admin")
                                     .Text(protocol::kRavarOdorUrlTail, ":8443/ravar")
                                     .Build();
    one.SetWebUiPort(8080);
    // `gateway` is a copy of the whole block, so the change has to be written back. Starting from
    // the stored block keeps the address, mask and hardware address that the builder put there.
    auto gateway = one.GetBlock(Block::Primary);
    gateway.gateway = Ip(10, 1, 0, 254);
    one.SetBlock(Block::Primary, gateway);
    // The second number of the row reference comes back as `kind`, and the first selects the
    // packet family: 1 here, 2 for both records below.
    const auto f1 = DeviceFields(one, {1, 1, 0}, netInfo);
    EXPECT_EQ(f1["name"], "NAS-ONE");
    EXPECT_EQ(f1["workgroup"], "作業");
    EXPECT_EQ(f1["kind"], 1);
    EXPECT_EQ(f1["packetFamily"], "Quintor Default Packet ID");
    ASSERT_EQ(f1["addresses"].size(), 1u);
    // ordered_json keeps keys as written, so this comparison covers the order of the keys as well
    // as their values.
    EXPECT_EQ(f1["addresses"][0], nlohmann::ordered_json::parse(R"({"block":"primary",
        "present":true,"address":"10.1.0.11","mask":"255.255.255.0","gateway":"10.1.0.254",
        "dhcp":true,"usable":true,"hardwareAddress":"00-90-FE-0A-1B-2C"})"));
    // 146 is 0x92 and has bit 7 set, which is what gives this appliance a Web UI; the kind 3
    // record below has 20, or 0x14, without that bit.
    EXPECT_EQ(f1["osCode"], 146);
    EXPECT_EQ(f1["osVersion"], "WSS2012");
    EXPECT_EQ(f1["statusReported"], true);
    EXPECT_EQ(f1["raid"], "修復中");
    // The builder takes pairs of state and progress. Progress is written just for the disk that is
    // rebuilding, and that disk is also why the RAID text above reads 修復中.
    EXPECT_EQ(f1["disks"], nlohmann::ordered_json::parse(R"([{"disk":0,"state":1,"status":"ok"},
        {"disk":1,"state":64,"status":"rebuilding","progress":35}])"));
    // The empty slot {0, 0} between the two volumes is left out, and D keeps its own 35 percent
    // rather than moving to the slot's values.
    EXPECT_EQ(f1["volumes"],
              nlohmann::ordered_json::parse(
                  R"([{"drive":"C","freePercent":72},{"drive":"D","freePercent":35}])"));
    EXPECT_EQ(f1["actionAddress"], "10.1.0.11");
    EXPECT_EQ(f1["reachable"], true);
    // The path was stored as "admin"; the slash between port and path is added when the URL is put
    // together.
    EXPECT_EQ(f1["webUi"], "http://10.1.0.11:8080/admin");
    // This tail brings its own port and follows the address directly, so the Web UI port 8080
    // plays no part in it.
    EXPECT_EQ(f1["ravarOdor"], "http://10.1.0.11:8443/ravar");
    EXPECT_EQ(f1["duvavi"], nullptr);
    EXPECT_EQ(f1["remoteDesktop"], true);
    EXPECT_EQ(f1["deviceCall"], false);

    // Kind 2: adapter layout, the second adapter on this computer's network,
    // Web UI by the port (-1: no port part), no status reported.
    protocol::DeviceRecord two =
        RecordBuilder()
            .Name("KTR-TWO")
            .Flags(protocol::FlagAdapters12 | protocol::FlagDeviceCall | protocol::FlagKind2Layout)
            .Address(Block::Adapter0, Ip(192, 168, 77, 5))
            .Address(Block::Adapter1, Ip(10, 1, 0, 12))
            .Mac(Block::Adapter0, {0x00, 0x90, 0xFE, 0, 0, 0x22})
            .Os(513)
            .Text(protocol::kVersionText, "1.20")
            .Text(protocol::kDuvaviUrlTail, "/duvavi")
            .Build();
    two.SetWebUiPort(-1);
    const auto f2 = DeviceFields(two, {2, 2, 0}, netInfo);
    EXPECT_EQ(f2["kind"], 2);
    EXPECT_EQ(f2["packetFamily"], "TORVEX Default Packet ID");
    // The adapter layout lists all four adapters, present or not, where the primary layout above
    // lists one entry.
    ASSERT_EQ(f2["addresses"].size(), 4u);
    // Names count from 1 while the blocks count from 0, so Adapter0 appears as adapter1.
    EXPECT_EQ(f2["addresses"][0]["block"], "adapter1");
    EXPECT_EQ(f2["addresses"][0]["address"], "192.168.77.5");
    EXPECT_EQ(f2["addresses"][0]["gateway"], nullptr);
    EXPECT_EQ(f2["addresses"][0]["hardwareAddress"], "00-90-FE-00-00-22");
    EXPECT_EQ(f2["addresses"][1]["address"], "10.1.0.12");
    EXPECT_EQ(f2["addresses"][1]["hardwareAddress"], nullptr);
    EXPECT_EQ(f2["addresses"][2]["present"], false);
    EXPECT_EQ(f2["addresses"][2]["mask"], nullptr);
    EXPECT_EQ(f2["osVersion"], "KTR-4 シリーズ 1.20");
    EXPECT_EQ(f2["statusReported"], false);
    EXPECT_EQ(f2["raid"], "nonsupport");
    // Without a reported status, disks and volumes are null, which means unknown. The kind 3
    // record reports its status but has no volumes, and gets an empty list instead.
    EXPECT_EQ(f2["disks"], nullptr);
    EXPECT_EQ(f2["volumes"], nullptr);
    EXPECT_EQ(f2["actionAddress"], "10.1.0.12");
    EXPECT_EQ(f2["reachable"], true);
    EXPECT_EQ(f2["webUi"], "http://10.1.0.12");
    EXPECT_EQ(f2["ravarOdor"], nullptr);
    EXPECT_EQ(f2["duvavi"], "http://10.1.0.12/duvavi");
    EXPECT_EQ(f2["remoteDesktop"], false);
    EXPECT_EQ(f2["deviceCall"], true);

    // Kind 3: arrays, an address on another network (not reachable without
    // a temporary address), no Web UI without bit 7 of the OS code.
    protocol::DeviceRecord three =
        RecordBuilder()
            .Name("ARRAY3")
            .Flags(protocol::FlagExtendedStatus | protocol::FlagAdapters12)
            .Address(Block::Adapter0, Ip(172, 16, 0, 3))
            .Arrays(2, 0x0005, 0, 0)
            .Os(20)
            .Build();
    const auto f3 = DeviceFields(three, {2, 3, 0}, netInfo);
    EXPECT_EQ(f3["kind"], 3);
    EXPECT_EQ(f3["addresses"][0]["address"], "172.16.0.3");
    EXPECT_EQ(f3["addresses"][0]["usable"], true);
    EXPECT_EQ(f3["addresses"][3]["present"], false);
    // The failed disks come from a bit mask: 0x0005 has bits 0 and 2 set, hence HDD0 and HDD2 here
    // and [0,2] below. The space after the last entry is part of the text.
    EXPECT_EQ(f3["raid"], "エラーHDD0:x HDD2:x ");
    // Kind 3 has `arrays` in place of `disks`. Absence is asked with contains, because operator[]
    // on a const object requires the key to exist.
    EXPECT_FALSE(f3.contains("disks"));
    // The second array, with state 0 and no failed disks, is still listed, as unknown.
    EXPECT_EQ(f3["arrays"], nlohmann::ordered_json::parse(R"([
        {"array":0,"state":2,"status":"error","failedDisks":[0,2]},
        {"array":1,"state":0,"status":"unknown","failedDisks":[]}])"));
    EXPECT_EQ(f3["volumes"], nlohmann::ordered_json::array());
    EXPECT_EQ(f3["osVersion"], "WSS2012R2");
    EXPECT_EQ(f3["actionAddress"], "172.16.0.3");
    EXPECT_EQ(f3["reachable"], false);
    EXPECT_EQ(f3["webUi"], nullptr);
}

TEST(NorvaneFindOutput, CsvHasAllColumnsAndNoHeaderDropsTheTitles) {
    std::vector<protocol::DeviceRecord> kind1, kind3;
    const app::DeviceRows rows = TwoRows(&kind1, &kind3);
    const std::string csv = RowsAsCsv(rows);
    // The titles begin at the very first byte: RowsAsCsv on its own writes no byte order mark,
    // whereas a file written by --csv starts with one.
    EXPECT_EQ(csv.rfind("サーバーアプライアンス名,IPアドレス-1,", 0), 0u) << csv;
    // The line break in front of the name pins the match to the start of a row and shows that
    // lines end in CR LF. Empty cells keep their commas.
    EXPECT_NE(csv.find("\r\nナス,10.1.0.11 (固定),,,,"), std::string::npos) << csv;
    EXPECT_EQ(RowsAsCsv(rows, false).rfind("ナス,", 0), 0u);
    EXPECT_EQ(RowsAsTable(rows, false).rfind("ナス", 0), 0u);
}

TEST(NorvaneFindOutput, ControlCharactersAreShownEscaped) {
    const struct {
        const char* text;
        // The result is for reading, not for turning back: the row with a typed \x1b shows that a
        // backslash is left as it is, so it looks the same as an escaped ESC.
        const char* shown;
    } cases[] = {
        {"NAS-1 東京", "NAS-1 東京"},
        {"\x1b[2J", "\\x1b[2J"},
        {"\x1b]52;c;ZXZpbA==\x07", "\\x1b]52;c;ZXZpbA==\\x07"},
        {"\r\nFAKE-NAS 10.0.0.1", "\\r\\nFAKE-NAS 10.0.0.1"},
        {"a\tb\x7f\x01", "a\\tb\\x7f\\x01"},
        // C1 controls: CSI and NEL.
        {"\xC2\x9B"
         "2J\xC2\x85",
         "\\u009b2J\\u0085"},
        // No UTF-8: a lead byte must not swallow the ESC after it, nor an
        // overlong form or a surrogate pass for a character.
        {"\xE3\x1B[2J", "\\xe3\\x1b[2J"},
        {"\xC0\x9B", "\\xc0\\x9b"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"\xF0\x9F\x98\x80 \xC2\xA0", "\xF0\x9F\x98\x80 \xC2\xA0"},
        {"\\x1b", "\\x1b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeControls(c.text), c.shown) << c.text;
    }
}

// Replies with texts meant for a terminal or a spreadsheet, as the table and
// JSON write them.
TEST(NorvaneFindOutput, HostileTextsActNowhere) {
    std::vector<protocol::DeviceRecord> kind1, none;
    const app::DeviceRows rows = HostileRows(&kind1, &none);

    // The table: one line per appliance, no control character but the line
    // ends.
    const std::string table = RowsAsTable(rows);
    EXPECT_TRUE(NoControls(table, true)) << table;
    // One title line and five appliances make six line feeds; a line break let through from a name
    // or workgroup would raise the count.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1 + std::size(kHostile)) << table;
    // NoControls above allows CR for the line ends, so this makes sure that the table ends its
    // lines with LF alone.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\r'), 0) << table;
    // The full text can come just from the workgroup cell: the name is cut to 15 bytes and ends
    // after "1.2.".
    EXPECT_NE(table.find("\\r\\nFAKE-NAS 1.2.3.4"), std::string::npos) << table;

    // JSON: escaped, and read back as the texts themselves.
    net::FixedSource source;
    const std::string json = RowsAsJson(rows, net::CNetInfo(1, source));
    // The final line feed is cut off first, so the rest can be held to the stricter rule that
    // allows no line ends.
    EXPECT_TRUE(NoControls(json.substr(0, json.size() - 1), false)) << json;
    const nlohmann::json document = nlohmann::json::parse(json);
    for (size_t i = 0; i < std::size(kHostile); ++i) {
        EXPECT_EQ(document["devices"][i]["fields"]["workgroup"], kHostile[i]);
    }
    // DEL and the C1 control are escaped although JSON would allow them raw, since the output may
    // go to a terminal. The no-break space stays as it is.
    EXPECT_EQ(JsonText("\xC2\x9B\xC2\xA0\x7f"), "\"\\u009b\xC2\xA0\\u007f\"");
    EXPECT_EQ(nlohmann::json::parse(JsonText("\xC2\x9B\x7f")), "\xC2\x9B\x7f");
}

// The hardware address that keys an appliance's table, for every layout:
// kind 2 is keyed by adapter 1, also when its row shows the primary block.
TEST(NorvaneFindFields, EveryApplianceHasItsKey) {
    net::FixedSource source;
    const net::CNetInfo netInfo(1, source);
    const struct {
        uint32_t kind;
        uint32_t flags;
        const char* key;
        // The hardware address of the first listed entry, which depends on the layout flag and not
        // on the kind: the primary block without FlagAdapters12, Adapter0 with it.
        const char* shownHardwareAddress;
    } cases[] = {
        {1, 0, "00-90-FE-00-00-01", "00-90-FE-00-00-01"},
        {2, protocol::FlagKind2Layout, "00-90-FE-00-00-02", "00-90-FE-00-00-01"},
        {2, protocol::FlagKind2Layout | protocol::FlagAdapters12, "00-90-FE-00-00-02",
         "00-90-FE-00-00-02"},
        {3, protocol::FlagAdapters12, "00-90-FE-00-00-01", "00-90-FE-00-00-02"},
    };
    for (const auto& c : cases) {
        // The two blocks get hardware addresses that differ in the last byte, 1 and 2, so each
        // result shows which block it was taken from.
        const protocol::DeviceRecord record = RecordBuilder()
                                                  .Flags(c.flags)
                                                  .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 1})
                                                  .Mac(Block::Adapter0, {0, 0x90, 0xFE, 0, 0, 2})
                                                  .Build();
        const auto fields = DeviceFields(record, app::RowRefOf(c.kind, 0), netInfo);
        EXPECT_EQ(fields["key"], c.key) << c.kind << " " << c.flags;
        EXPECT_EQ(fields["addresses"][0]["hardwareAddress"], c.shownHardwareAddress);
    }
    // A record without any hardware address still gets a key of the usual form, zeros rather than
    // null.
    EXPECT_EQ(DeviceFields(protocol::DeviceRecord(), app::RowRefOf(1, 0), netInfo)["key"],
              "00-00-00-00-00-00");
}

}  // namespace
}  // namespace norvane::find
