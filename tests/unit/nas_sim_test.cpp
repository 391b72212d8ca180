// The simulator's decisions, without a network.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "protocol/host_conf_packet.h"
#include "tools/nas_sim/description_file.h"
#include "tools/nas_sim/sim_device.h"
#include "tools/nas_sim/sim_options.h"
#include "tools/nas_sim/sim_responder.h"

namespace norvane::nas_sim {
namespace {

using protocol::Block;

// Shows the loader's message when loading fails and then returns an empty list, so tests check the
// size before indexing.
std::vector<SimDevice> Load(const std::string& json) {
    std::string error;
    auto devices = LoadDevices(json, &error);
    EXPECT_TRUE(devices.has_value()) << error;
    return devices.value_or(std::vector<SimDevice>{});
}

TEST(NasSimDevices, NameAndAddressAloneGiveAWorkingDevicePerKind) {
    // The kind defaults to 1. The three devices show what the loader fills in for each kind when
    // the file gives little more than a name and an address.
    auto devices = Load(R"({"devices":[{"name":"A","address":"10.1.0.11"},
        {"kind":2,"name":"B","address":"10.1.0.12"},
        {"kind":3,"name":"C","address":"10.1.0.13","flags":["Kind2Layout","ExtendedStatus"]}]})");
    ASSERT_EQ(devices.size(), 3u);
    const protocol::DeviceRecord& a = devices[0].record;
    EXPECT_EQ(a.Text(protocol::kHostName), "A");
    EXPECT_EQ(a.GetBlock(Block::Primary).address, 0x0A01000Bu);
    EXPECT_EQ(a.GetBlock(Block::Primary).subnetMask, 0xFFFFFF00u);
    EXPECT_EQ(a.MacText(Block::Primary), "02-00-0A-01-00-0B");
    EXPECT_EQ(a.flags(), protocol::FlagExtendedStatus | protocol::FlagDeviceCall);
    // Kind 2 is keyed by its first adapter, and must carry the layout bit.
    const protocol::DeviceRecord& b = devices[1].record;
    EXPECT_NE(b.flags() & protocol::FlagKind2Layout, 0u);
    EXPECT_EQ(b.TableKey(2), b.GetBlock(Block::Primary).macAddress);
    EXPECT_EQ(devices[1].PacketIdKind(), 2u);
    // Kind 3 never has it, whatever the file says.
    const protocol::DeviceRecord& c = devices[2].record;
    // The file asked for Kind2Layout as well, and the loader dropped it. FlagDeviceCall is missing
    // too, as the flags that are given are the whole list.
    EXPECT_EQ(c.flags(), protocol::FlagExtendedStatus);
    EXPECT_EQ(c.Image()[198], 0);
}

TEST(NasSimDevices, RawBytesForBrokenTexts) {
    // The name ends in 0x82, the first half of a two-byte Shift_JIS character without its second
    // half. Such a text can't be written as JSON text, hence the key that takes hex bytes.
    auto devices =
        Load(R"([{"nameHex":"41 82","patch":[{"offset":198,"hex":"ff"}],"workgroup":"作業"}])");
    ASSERT_EQ(devices.size(), 1u);
    // The raw bytes are compared, because decoding the broken character could change it.
    EXPECT_EQ(devices[0].record.RawText(protocol::kHostName), "A\x82");
    EXPECT_EQ(devices[0].record.Image()[198], 0xFF);
    // Ordinary text is converted from the file's UTF-8 to Shift_JIS, two bytes for each of these
    // characters.
    EXPECT_EQ(devices[0].record.RawText(protocol::kWorkgroup), "\x8d\xec\x8b\xc6");
}

TEST(NasSimDevices, MistakesInTheFileAreNamedWithTheDeviceKeyAndReason) {
    // Devices are counted from 1 in messages, and the name is added once it is known, while list
    // positions such as volumes[0] count from 0. Names are measured in encoded bytes, not
    // characters: the eleven kana take 22 bytes and exceed the limit of 16. The osCode case is the
    // largest 64-bit value, which must be refused and not cut down to 32 bits.
    const struct {
        const char* json;
        const char* says;
    } cases[] = {
        {R"([{"nmae":"A"}])", "device 1: unknown key \"nmae\""},
        {R"([{"address":"10.1.0"}])", "not an IPv4 address"},
        {R"([{"kind":4}])", "device 1: kind must be a whole number from 1 to 3, not 4"},
        {R"([{"kind":1.5}])", "kind must be a whole number"},
        {R"([{"kind":"2"}])", "kind must be a whole number"},
        {R"([{"flags":["Turbo"]}])", "unknown flag: Turbo"},
        {R"([{"mac":"00:11:22"}])", "6 bytes"},
        {R"([{"patch":[{"offset":619,"hex":"0102"}]}])", "patch[0] reaches beyond the record"},
        {R"([{"name":"A"},{"name":"B","volumes":[{"free":300}]}])",
         "device 2 \"B\": volumes[0].free must be a whole number from 0 to 255, not 300"},
        {R"([{"kind":3,"arrays":[{"failedDisks":-1}]}])",
         "arrays[0].failedDisks must be a whole number from 0 to 65535, not -1"},
        {R"([{"webUiPort":99999999999}])", "webUiPort must be a whole number from -2147483648"},
        {R"([{"osCode":18446744073709551615}])", "osCode must be a whole number from 0"},
        {R"([{"disks":[{"stat":1}]}])", "unknown key \"disks[0].stat\""},
        {R"([{"volumes":[{"drive":"CD"}]}])", "volumes[0].drive must be one letter"},
        {R"([{"name":"ABCDEFGHIJKLMNOPQ"}])", "name takes 17 bytes, more than the 16"},
        {R"([{"name":"サーバーアプライアンス"}])", "name takes 22 bytes"},
        {R"([{"name":5}])", "name must be a text, not 5"},
        {R"([{"primary":{"gateway":"x"}}])", "primary.gateway is not an IPv4 address"},
        {R"({"devices":)", "parse"},
        {R"({"appliances":[]})", "must hold {\"devices\""},
        {R"({"devices":[],"devcies":[]})", "unknown key \"devcies\" beside \"devices\""},
        {R"({"devices":[],"devices":[{"name":"A"}]})", "\"devices\" appears twice"},
        {R"([{"name":"A","kind":2,"name":"B"}])", "\"name\" appears twice"},
        {R"([{"primary":{"mac":"00:11:22:33:44:55","mac":"00:11:22:33:44:56"}}])",
         "\"mac\" appears twice"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadDevices(c.json, &error).has_value()) << c.json;
        // Each case gives only the telling part of the message, so the rest of the wording may
        // change without breaking the test.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << ": " << error;
    }
    // The limits themselves are accepted.
    auto edge = Load(R"([{"name":"ABCDEFGHIJKLMNOP","webUiPort":-1,"osCode":4294967295,
        "volumes":[{"drive":"D","free":255}]},{"kind":3,"arrays":[{"failedDisks":65535}]}])");
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_EQ(edge[0].record.Text(protocol::kHostName), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(edge[0].record.osCode(), 4294967295u);
    EXPECT_EQ(edge[0].record.Volume(0).freePercent, 255);
    EXPECT_EQ(edge[1].record.Array(0).failedDisks, 65535);
}

TEST(NasSimDevices, DeepOrHugeTextsAreRefusedInFewWords) {
    // Neither text closes what it opens, so the depth limit has to stop the reading on the way in;
    // a loader that read to the end would report the unfinished text instead.
    const std::string deepList(100000, '[');
    std::string deepObjects = "{\"devices\":[";
    for (int i = 0; i < 100000; ++i) {
        deepObjects += "{\"primary\":";
    }
    for (const std::string& text : {deepList, deepObjects}) {
        std::string error;
        EXPECT_FALSE(LoadDevices(text, &error).has_value());
        EXPECT_NE(error.find("nested more than 16 levels deep"), std::string::npos) << error;
    }
    // Repeats among many keys are found at once, not by comparing each key with
    // every other, which would take minutes here.
    std::string manyKeys = "{\"devices\":[],";
    // Comparing these keys pairwise would take about 11 billion comparisons.
    for (int i = 0; i < 150000; ++i) {
        manyKeys += "\"k" + std::to_string(i) + "\":0,";
    }
    // k7 was among the first keys, so its repeat is found only by a check that remembers them all.
    // None of the k names is known either, and the message must still be the one about the repeat.
    manyKeys += "\"k7\":0}";
    std::string repeated;
    EXPECT_FALSE(LoadDevices(manyKeys, &repeated).has_value());
    EXPECT_NE(repeated.find("the key \"k7\" appears twice"), std::string::npos) << repeated;
    // A description nests five levels deep: far within the bound.
    Load(R"({"devices":[{"adapters":[{"address":"10.1.0.11"}]}]})");
    // A wrong value is shown by its start only.
    const struct {
        std::string text;
        const char* says;
    } huge[] = {
        {"[[" + std::string(100000, '1') + "]]", "number overflow"},
        {"[[\"" + std::string(100000, 'x') + "\"]]", "a device must be an object, not [\"xxx"},
    };
    for (const auto& c : huge) {
        std::string error;
        EXPECT_FALSE(LoadDevices(c.text, &error).has_value());
        // The offending value is 100000 characters long; a message that quoted it whole would be
        // far over this bound.
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 400);
    }
}

TEST(NasSimDescriptionFile, OnlyASmallRegularFileIsRead) {
    // mkdtemp writes the chosen name over the X characters, so it needs a writable array and not a
    // string literal.
    char folder[] = "/tmp/nas-sim-file-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    std::ofstream(dir + "/small.json") << "[]";
    // Exactly the maximum is still read, and one byte more is refused. The spaces needn't be valid
    // JSON because the reader doesn't parse them.
    std::ofstream(dir + "/full.json") << std::string(kMaxDescriptionBytes, ' ');
    std::ofstream(dir + "/over.json") << std::string(kMaxDescriptionBytes + 1, ' ');
    // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero has no end,
    // so a reader that didn't check the file type would hang or read without limit.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* says;  // empty when read
    } cases[] = {
        {dir + "/small.json", ""},
        {dir + "/full.json", ""},
        {dir + "/over.json", "larger than 1048576 bytes"},
        {"/dev/zero", "not a regular file"},
        {dir + "/fifo", "not a regular file"},
        {dir, "not a regular file"},
        {dir + "/missing.json", "cannot read: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<std::string> text = ReadDescriptionFile(c.path, &error);
        if (*c.says == '\0') {
            EXPECT_TRUE(text.has_value()) << c.path << ": " << error;
        } else {
            EXPECT_FALSE(text.has_value()) << c.path;
            // The whole message is compared here, not a part of it.
            EXPECT_EQ(error, c.says) << c.path;
        }
    }
    std::string error;
    EXPECT_EQ(ReadDescriptionFile(dir + "/small.json", &error).value_or(""), "[]");
    std::filesystem::remove_all(dir);
}

TEST(NasSimOptions, NumbersAreStrictAndEveryErrorSaysWhy) {
    // Port 4294969306 is 2 to the power of 32 plus 2010: cut to 32 bits it would pass as the
    // default port 2010. "12abc" guards against a parser that stops at the first letter and takes
    // 12. The empty item in "short,,garbage" is an unknown kind and is not skipped.
    const struct {
        std::vector<std::string> args;
        const char* says;  // empty when accepted
        uint16_t port;
    } cases[] = {
        {{"d.json"}, "", 2010},
        {{"--port", "65535", "--also-send", "short,oversize", "d.json"}, "", 65535},
        {{"--port", "12abc", "d.json"},
         "--port needs a whole number from 1 to 65535, not \"12abc\"",
         0},
        {{"--port", "4294969306", "d.json"}, "--port needs a whole number", 0},
        {{"--port", "0", "d.json"}, "--port needs a whole number", 0},
        {{"--port", "-1", "d.json"}, "--port needs a whole number", 0},
        {{"--port", "", "d.json"}, "--port needs a whole number", 0},
        {{"d.json", "--port"}, "--port needs a value", 0},
        {{"--also-send", "short,,garbage", "d.json"}, "unknown kind \"\"", 0},
        {{"--also-send", "turbo", "d.json"}, "unknown kind \"turbo\"", 0},
        {{"--verbose", "d.json"}, "unknown option --verbose", 0},
        {{"a.json", "b.json"}, "one description file only", 0},
        {{}, "no description file given", 0},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, so the first one shows the default port and not a value
        // left by another case.
        SimOptions options;
        std::string error;
        const bool ok = ParseSimOptions(c.args, &options, &error);
        // back() on an empty vector is undefined, so the case without arguments gets its own
        // label.
        const std::string shown = c.args.empty() ? "(none)" : c.args[0] + " " + c.args.back();
        if (*c.says == '\0') {
            EXPECT_TRUE(ok) << shown << ": " << error;
            EXPECT_EQ(options.port, c.port) << shown;
        } else {
            EXPECT_FALSE(ok) << shown;
            EXPECT_NE(error.find(c.says), std::string::npos) << shown << ": " << error;
        }
    }
    SimOptions help;
    std::string error;
    // Asking for help is accepted without a description file, unlike the empty argument list
    // above.
    EXPECT_TRUE(ParseSimOptions({"-h"}, &help, &error));
    EXPECT_TRUE(help.help);
}

TEST(NasSimOptions, NamespaceComparison) {
    std::string error;
    // On Linux two processes share a namespace when their entries under /proc/<pid>/ns refer to
    // the same file, so comparing files answers the question.
    EXPECT_EQ(SameFile("/proc/self/ns/net", "/proc/self/ns/net", &error), true);
    EXPECT_EQ(SameFile("/proc/self/ns/net", "/proc/self/ns/uts", &error), false);
    // A file that can't be read gives no answer at all, which callers can tell apart from
    // "different".
    EXPECT_EQ(SameFile("/proc/self/ns/net", "/nonexistent/ns/net", &error), std::nullopt);
    EXPECT_NE(error.find("cannot read /nonexistent/ns/net"), std::string::npos) << error;
    // Readable here whatever the rights over process 1.
    EXPECT_NE(InInitialNetworkNamespace(&error), std::nullopt) << error;
}

// Keeps a packet's bytes together with the Incoming that points into them, so the bytes live as
// long as the request. A copy would still point into the original's buffer, which is why tests
// build one in place and pass on its member.
struct Exchange {
    std::vector<uint8_t> bytes;
    Incoming in;
    explicit Exchange(std::vector<uint8_t> packet, uint32_t source, uint32_t destination = ~0u)
        : bytes(std::move(packet)) {
        in.bytes = bytes.data();
        in.n = static_cast<uint32_t>(bytes.size());
        in.source = source;
        in.sourcePort = 40000;
        in.destination = destination;
        // Index 2 is eth0 in the tests that list local addresses.
        in.ifindex = 2;
    }
};

// A search is only an identifier and a command, with no record behind them.
std::vector<uint8_t> Search(uint32_t packetIdKind) {
    return protocol::BuildPacket(protocol::IdentifierOf(packetIdKind), protocol::kCommandSearch);
}

TEST(NasSimResponder, RepliesByUnicastOnItsNetworkAndByBroadcastElsewhere) {
    auto devices = Load(R"([{"name":"A","address":"10.1.0.11"}])");
    const std::vector<LocalAddress> local = {{2, "eth0", 0x0A01000B, 0xFFFFFF00},
                                             {3, "eth1", 0x0A02000B, 0xFFFFFF00}};
    const struct {
        uint32_t packetIdKind;
        uint32_t source;
        int ifindex;
        size_t replies;
        uint32_t destination;
    } cases[] = {
        {1, 0x0A010001, 2, 1, 0x0A010001},  // the tool on the device's network
        {1, 0xC0A80001, 2, 1, 0xFFFFFFFF},  // elsewhere: no route back
        {2, 0x0A010001, 2, 0, 0},           // the other family's identifier
        {1, 0x0A010001, 3, 0, 0},           // heard on an interface without its address
    };
    for (const auto& c : cases) {
        Exchange request(Search(c.packetIdKind), c.source);
        request.in.ifindex = c.ifindex;
        const Outcome out = Respond(devices, request.in, local, {});
        ASSERT_EQ(out.datagrams.size(), c.replies) << c.source;
        // Nothing was sent, so there is no first datagram to look at.
        if (c.replies == 0) {
            continue;
        }
        EXPECT_EQ(out.datagrams[0].destination, c.destination);
        // The reply goes to the port the request came from, whether by unicast or by broadcast.
        EXPECT_EQ(out.datagrams[0].port, 40000);
        EXPECT_EQ(out.datagrams[0].source, 0x0A01000Bu);
        EXPECT_EQ(out.datagrams[0].ifindex, 2);
        std::vector<uint8_t> reply = out.datagrams[0].bytes;
        const protocol::ReceivedPacket packet =
            protocol::RecognisePacket(reply.data(), static_cast<uint32_t>(reply.size()));
        EXPECT_EQ(packet.command, protocol::kCommandReply);
        ASSERT_NE(packet.record, nullptr);
        // The packet must carry the whole record unchanged, not only its key.
        EXPECT_EQ(protocol::DeviceRecord(packet.record), devices[0].record);
    }
}

TEST(NasSimResponder, BrokenExtrasFollowEachReplyAndCarryNoRealKey) {
    auto devices = Load(R"([{"name":"A","address":"10.1.0.11"}])");
    Exchange request(Search(1), 0x0A010001);
    // With no local addresses given, the device answers whichever interface the request came in
    // on.
    const Outcome out = Respond(
        devices, request.in, {},
        {Extra::Garbage, Extra::Short, Extra::Foreign, Extra::Oversize, Extra::WrongCommand});
    // One true reply, then the five extras in the order they were asked for: index 2 is Short and
    // index 4 is Oversize.
    ASSERT_EQ(out.datagrams.size(), 6u);
    EXPECT_EQ(out.datagrams[2].bytes.size(), 33u + 619u);
    EXPECT_EQ(out.datagrams[4].bytes.size(), 1100u);
    // Starts at 1 to pass over the true reply. Some extras may still be recognised as packets with
    // a record; those must have another key, or they would replace the real device in the
    // searching tool's table.
    for (size_t i = 1; i < out.datagrams.size(); ++i) {
        std::vector<uint8_t> bytes = out.datagrams[i].bytes;
        const auto packet =
            protocol::RecognisePacket(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (packet.record != nullptr) {
            EXPECT_NE(protocol::DeviceRecord(packet.record).TableKey(1),
                      devices[0].record.TableKey(1));
        }
    }
}

TEST(NasSimResponder, SetAddressAppliesToTheDeviceWithThatHardwareAddress) {
    auto devices = Load(R"([{"kind":3,"name":"A","address":"192.168.77.5"},
                            {"kind":3,"name":"B","address":"192.168.77.6"}])");
    // Copied before the request is handled, because Respond changes the devices in place.
    protocol::DeviceRecord wanted = devices[0].record;
    // The flow sends the record with the primary block rewritten; only an
    // adapter's hardware address needs to match.
    protocol::AddressBlock primary{0x0A01004D, 0xFFFFFF00, 0x0A010001, 0, {}};
    wanted.SetBlock(Block::Primary, primary);
    const std::vector<uint8_t> packet =
        protocol::BuildPacket(protocol::kTorvexIdentifier, protocol::kCommandSetAddress,
                              wanted.Image().data(), protocol::kRecordSize);
    Exchange request(packet, 0x0A010001);
    const std::vector<LocalAddress> local = {{2, "eth0", 0xC0A84D05, 0xFFFFFF00}};
    const Outcome out = Respond(devices, request.in, local, {});

    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], "set-address A 10.1.0.77 255.255.255.0");
    // The responder only reports the move, with old address, new address and interface index, and
    // leaves changing the interface to its caller; that is how it can be tested without a network.
    ASSERT_EQ(out.moves.size(), 1u);
    EXPECT_EQ(out.moves[0].oldAddress, 0xC0A84D05u);
    EXPECT_EQ(out.moves[0].newAddress, 0x0A01004Du);
    EXPECT_EQ(out.moves[0].ifindex, 2);
    EXPECT_EQ(devices[0].record.GetBlock(Block::Primary).gateway, 0x0A010001u);
    // Its shown adapter was the same interface.
    EXPECT_EQ(devices[0].record.AddressText(3, Block::Adapter0), "10.1.0.77 (固定)");
    // B is of the same kind and on the same network, so its unchanged address shows that the
    // hardware address chose the device.
    EXPECT_EQ(devices[1].record.GetBlock(Block::Primary).address, 0xC0A84D06u);
}

TEST(NasSimResponder, CallIsLoggedByTheAddressedDevice) {
    auto devices =
        Load(R"([{"name":"A","address":"10.1.0.11"},{"name":"B","address":"10.1.0.12"}])");
    Exchange request(protocol::BuildPacket(protocol::kTorvexIdentifier, protocol::kCommandCall),
                     0x0A010001, 0x0A01000C);
    const Outcome out = Respond(devices, request.in, {}, {});
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], "call B 2");
    // A call is only logged and gets no reply.
    EXPECT_TRUE(out.datagrams.empty());
}

}  // namespace
}  // namespace norvane::nas_sim
