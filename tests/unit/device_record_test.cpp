/*
 * Checks how a device record maps to its byte image and how its fields turn into the texts of the
 * list. The layout tests write through the setters and look at raw bytes; the text tests build a
 * record with RecordBuilder and compare the text for each record kind, because the same bytes can
 * read differently per kind. The flags word decides in many cases whether a field is shown at all.
 * The last tests cover the code page 932 conversion and the string table that these texts draw on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/cp932_text.h"
#include "protocol/device_record.h"
#include "protocol/little_endian.h"
#include "res/string_table.h"
#include "tests/support/record_builder.h"

namespace norvane::protocol {
namespace {

using testing_support::Ip;
using testing_support::RecordBuilder;

TEST(DeviceRecordLayout, FieldsAreLittleEndianAtTheirOffsets) {
    DeviceRecord record;
    AddressBlock block;
    block.address = Ip(192, 168, 0, 10);
    block.subnetMask = Ip(255, 255, 255, 0);
    block.gateway = Ip(192, 168, 0, 1);
    block.dhcpCheck = -1;
    block.macAddress = {0x00, 0x90, 0xFE, 0x0A, 0x1B, 0x2C};
    record.SetBlock(Block::Adapter0, block);
    const auto& b = record.Image();
    EXPECT_EQ((std::array<uint8_t, 4>{b[236], b[237], b[238], b[239]}),
              (std::array<uint8_t, 4>{0x0A, 0x00, 0xA8, 0xC0}));
    EXPECT_EQ(ReadU32(&b[248]), 0xFFFFFFFFu);
    EXPECT_EQ(b[252], 0x00);
    EXPECT_EQ(b[257], 0x2C);
    const AddressBlock back = record.GetBlock(Block::Adapter0);
    EXPECT_EQ(back.gateway, block.gateway);
    EXPECT_EQ(back.dhcpCheck, -1);
    EXPECT_EQ(back.macAddress, block.macAddress);

    // -1 must survive as four 0xFF bytes.
    record.SetWebUiPort(-1);
    EXPECT_EQ(ReadU32(&b[440]), 0xFFFFFFFFu);
    record.SetFlags(FlagKind2Layout);
    // The flags word starts at 196 with its low byte, so byte 198 holds bits 16 to 23 and
    // FlagKind2Layout is bit 16.
    EXPECT_EQ(b[198], 0x01);
}

// SetBlock writes a whole block back, so the fields that were only read must come back bit for
// bit, whatever they held.
TEST(DeviceRecordLayout, UninterpretedBytesSurviveEdits) {
    DeviceRecord::Bytes image;
    for (size_t i = 0; i < image.size(); ++i) {
        // 31 is odd, so 256 neighbouring bytes all differ and a byte copied to a wrong place is
        // noticed.
        image[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    DeviceRecord record(image.data());
    AddressBlock primary = record.GetBlock(Block::Primary);
    primary.address = Ip(10, 1, 2, 3);
    record.SetBlock(Block::Primary, primary);
    record.SetFlags(record.flags() | FlagPrimaryDhcp);
    for (size_t i = 0; i < image.size(); ++i) {
        // Bytes 16 to 19 are the primary address and 196 to 199 the flags, the only two things
        // changed above.
        const bool edited = (i >= 16 && i < 20) || (i >= 196 && i < 200);
        if (!edited) {
            EXPECT_EQ(record.Image()[i], image[i]) << i;
        }
    }
}

// Kind 2 is keyed by the hardware address of Adapter0, kinds 1 and 3 by the primary one. Both are
// filled here, so a mix-up of the two shows.
TEST(DeviceRecordKey, TableKeyPerKind) {
    const DeviceRecord record = RecordBuilder()
                                    .Mac(Block::Primary, {1, 2, 3, 4, 5, 6})
                                    .Mac(Block::Adapter0, {9, 9, 9, 9, 9, 9})
                                    .Build();
    EXPECT_EQ(record.TableKey(1), (MacAddress{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(record.TableKey(2), (MacAddress{9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(record.TableKey(3), (MacAddress{1, 2, 3, 4, 5, 6}));
}

TEST(DeviceRecordText, AddressTextWithDhcpRules) {
    const std::string none = "   -";
    struct Case {
        uint32_t flags;
        Block block;
        uint32_t address;
        int32_t dhcpCheck;
        std::string kind1, kind2, kind3;
    };
    const uint32_t a = Ip(10, 0, 0, 5);
    const Case cases[] = {
        {FlagPrimaryDhcp, Block::Primary, a, 0, none, "10.0.0.5 (DHCP)", none},
        {FlagPrimaryDhcp, Block::Primary, a, -1, none, none, none},
        {FlagPrimaryDhcp, Block::Primary, a, 7, "10.0.0.5 (DHCP)", "10.0.0.5 (DHCP)",
         "10.0.0.5 (DHCP)"},
        {0, Block::Primary, a, -1, "10.0.0.5 (固定)", "10.0.0.5 (固定)", "10.0.0.5 (固定)"},
        {0, Block::Primary, 0, 1, none, none, none},
        {FlagPrimaryDhcp, Block::Primary, 0, 1, none, none, none},
        {0, Block::Adapter0, a, 1, none, none, none},
        {FlagAdapters12, Block::Adapter1, a, 1, "10.0.0.5 (固定)", "10.0.0.5 (固定)",
         "10.0.0.5 (固定)"},
        {FlagAdapters12 | FlagAdapter2Dhcp, Block::Adapter1, a, 0, none, "10.0.0.5 (DHCP)", none},
        {FlagAdapters12, Block::Adapter2, a, 1, none, none, none},
        {FlagAdapters34 | FlagAdapter4Dhcp, Block::Adapter3, Ip(192, 168, 0, 10), 5,
         "192.168.0.10 (DHCP)", "192.168.0.10 (DHCP)", "192.168.0.10 (DHCP)"},
        {FlagAdapters34, Block::Adapter3, Ip(255, 1, 0, 254), 0, "255.1.0.254 (固定)",
         "255.1.0.254 (固定)", "255.1.0.254 (固定)"},
    };
    for (const Case& c : cases) {
        const DeviceRecord record =
            RecordBuilder().Flags(c.flags).Address(c.block, c.address, c.dhcpCheck).Build();
        EXPECT_EQ(record.AddressText(1, c.block), c.kind1) << c.flags << " " << c.dhcpCheck;
        EXPECT_EQ(record.AddressText(2, c.block), c.kind2) << c.flags << " " << c.dhcpCheck;
        EXPECT_EQ(record.AddressText(3, c.block), c.kind3) << c.flags << " " << c.dhcpCheck;
        // Usability has to agree with the text: an address is usable exactly when kind 2 shows
        // something other than the dash.
        EXPECT_EQ(record.IsAddressUsable(2, c.block), c.kind2 != none);
    }
}

TEST(DeviceRecordText, MacText) {
    EXPECT_EQ(
        RecordBuilder().Mac(Block::Primary, {0, 0, 0, 0, 0, 1}).Build().MacText(Block::Primary),
        "00-00-00-00-00-01");
    EXPECT_EQ(RecordBuilder()
                  .Mac(Block::Adapter3, {0x00, 0x90, 0xFE, 0x0A, 0x1B, 0x2C})
                  .Build()
                  .MacText(Block::Adapter3),
              "00-90-FE-0A-1B-2C");
    // A record without a hardware address gives the same dash as a hidden address, not a row of
    // zeros.
    EXPECT_EQ(DeviceRecord().MacText(Block::Primary), "   -");
}

// An entry with letter 0 is skipped together with its percentage, here 99, but the entries after
// it are still read. Percentages are printed as stored, even 255.
TEST(DeviceRecordText, FreeSpaceText) {
    EXPECT_EQ(RecordBuilder()
                  .Flags(FlagExtendedStatus)
                  .Volumes({{'C', 45}, {0, 99}, {'D', 100}, {0, 0}})
                  .Build()
                  .FreeSpaceText(),
              "C:45% D:100% ");
    EXPECT_EQ(
        RecordBuilder().Flags(FlagExtendedStatus).Volumes({{'E', 255}}).Build().FreeSpaceText(),
        "E:255% ");
    // Empty means that the flag is set but no volume is listed; "nonsupport" means that the flag
    // is missing, whatever the volume bytes hold.
    EXPECT_EQ(RecordBuilder().Flags(FlagExtendedStatus).Build().FreeSpaceText(), "");
    EXPECT_EQ(RecordBuilder().Volumes({{'C', 45}}).Build().FreeSpaceText(), "nonsupport");
}

TEST(DeviceRecordText, DriveLetterIsACodePage932Character) {
    struct Case {
        uint8_t letter;
        const char* text;
    };
    for (const Case& c : {
             Case{'Z', "Z:7% "}, Case{0xB1, "ｱ:7% "},  // half-width katakana
             Case{0xDF, "ﾟ:7% "},                      // the last of them
             Case{0x81, "\uFFFD:7% "},                 // a lead byte alone is no character
         }) {
        EXPECT_EQ(RecordBuilder()
                      .Flags(FlagExtendedStatus)
                      .Volumes({{c.letter, 7}})
                      .Build()
                      .FreeSpaceText(),
                  c.text)
            << int{c.letter};
    }
}

// A disk in state 2 or 32 turns the text into an error followed by a list of the disks; without
// one, a single word stands for them all. In the list a disk in state 0 is left out but keeps its
// number, so the fourth disk in the first case is still 3. Rebuilding (4, 64) wins over waiting
// (128), and a disk in state 1 makes the whole normal even beside a 16.
TEST(DeviceRecordText, RaidTextOfDisks) {
    struct Case {
        std::initializer_list<std::pair<uint8_t, uint8_t>> disks;
        std::string text;
    };
    const Case cases[] = {
        {{{1, 0}, {2, 0}, {0, 0}, {4, 0}}, "エラー 0:o 1:x 3:R "},
        {{{1, 0}, {64, 35}}, "修復中"},
        {{{16, 0}, {144, 0}}, "要確認"},
        {{{128, 0}, {9, 0}}, "修復待ち"},
        {{{3, 0}, {0, 0}, {0, 0}, {0, 0}}, "情報なし"},
        {{{1, 0}, {16, 0}}, "正常"},
        {{{32, 0}, {64, 35}, {8, 0}, {9, 0}}, "エラー 0:x 1:R35% 2:W 3:! "},
        {{{4, 0}, {128, 0}, {144, 0}}, "修復中"},
    };
    for (const Case& c : cases) {
        // Kinds 1 and 2 read these bytes as disks; kind 3 reads them as arrays, as the next test
        // shows.
        for (uint32_t kind : {1u, 2u}) {
            const DeviceRecord record =
                RecordBuilder().Flags(FlagExtendedStatus).Disks(c.disks).Build();
            EXPECT_EQ(record.RaidText(kind), c.text);
        }
    }
    // Without FlagExtendedStatus even a failed disk is not reported.
    EXPECT_EQ(RecordBuilder().Disks({{2, 0}}).Build().RaidText(1), "nonsupport");
}

// The two entries give one text. State 1 in the second entry outweighs state 2 in the first,
// failed disk included. On an error, each set bit of the mask names a disk: 0x0005 has bits 0 and
// 2 and gives HDD0 and HDD2, and 0x0012 gives HDD1 and HDD4. An empty mask leaves the error word
// alone.
TEST(DeviceRecordText, RaidTextOfArrays) {
    struct Case {
        uint8_t state208;
        uint16_t failed208;
        uint8_t state211;
        uint16_t failed211;
        std::string text;
    };
    const Case cases[] = {
        {2, 0x0001, 1, 0, "正常"},
        {2, 0x0005, 0, 0, "エラーHDD0:x HDD2:x "},
        {0, 0, 2, 0, "エラー"},
        {0, 0, 2, 0x0012, "エラーHDD1:x HDD4:x "},
        {0, 0, 2, 0xF800, "エラーHDD11:x "},  // bits above 11 are not read
        {4, 0, 7, 0, "修復中"},
        {0, 0, 8, 0, "修復待ち"},
        {9, 0, 0, 0, "情報なし"},
    };
    for (const Case& c : cases) {
        const DeviceRecord record = RecordBuilder()
                                        .Flags(FlagExtendedStatus)
                                        .Arrays(c.state208, c.failed208, c.state211, c.failed211)
                                        .Build();
        // int{} makes the states print as numbers; a uint8_t would print as a character.
        EXPECT_EQ(record.RaidText(3), c.text) << int{c.state208} << "/" << int{c.state211};
    }
}

// The name depends on kind and code together: 146 is known for kind 1 but not for kind 3. 148 is
// 128 + 20, and for kind 3 both 148 and 20 give WSS2012R2, but only 148 brings the mark. 0x102
// stays unknown, so the code is not cut to its low byte, which would be 2 and a known name. Kind 2
// needs no FlagExtendedStatus: without it the version text is appended, with it the version is
// left out.
TEST(DeviceRecordText, OsTextAndMark) {
    struct Case {
        uint32_t flags;
        uint32_t kind;
        uint32_t code;
        const char* version;
        std::string text;
        std::string mark;
    };
    const uint32_t ext = FlagExtendedStatus;
    const Case cases[] = {
        {ext, 1, 146, "", "WSS2012", "●"},
        {ext, 3, 146, "", "unknown os", ""},
        {ext, 1, 0x102, "", "unknown os", ""},
        {ext, 1, 2, "", "WSS2003", ""},
        {ext, 1, 148, "", "WSS2012R2", "●"},
        {ext, 3, 148, "", "WSS2012R2", "●"},
        {ext, 3, 20, "", "WSS2012R2", ""},
        {ext, 2, 769, "1.20", "KTR-6 シリーズ", ""},
        {0, 2, 513, "1.20", "KTR-4 シリーズ 1.20", ""},
        {0, 2, 513, "", "KTR-4 シリーズ", ""},
        {0, 2, 1, "9", "unknown os 9", ""},
        {0, 1, 146, "1.20", "nonsupport", ""},
        {0, 3, 148, "", "nonsupport", ""},
    };
    for (const Case& c : cases) {
        const DeviceRecord record =
            RecordBuilder().Flags(c.flags).Os(c.code).Text(kVersionText, c.version).Build();
        EXPECT_EQ(record.OsText(c.kind), c.text) << c.kind << " " << c.code;
        EXPECT_EQ(record.WebUiMark(c.kind), c.mark) << c.kind << " " << c.code;
    }
}

TEST(DeviceRecordText, TextFieldsEndAtZeroOrFieldEnd) {
    // Sixteen characters fill the name field, so there is no zero byte to end it.
    const DeviceRecord full = RecordBuilder().Name("ABCDEFGHIJKLMNOP").Build();
    EXPECT_EQ(full.RawText(kHostName), "ABCDEFGHIJKLMNOP");  // the list sets byte 15 to 0
    DeviceRecord shown = full;
    shown.MutableImage()[15] = 0;
    EXPECT_EQ(shown.Text(kHostName), "ABCDEFGHIJKLMNO");

    // A full version text does not run into the adapter block behind it.
    RecordBuilder builder;
    // The twelve characters fill bytes 224 to 235. The X at 236 would show up as a thirteenth one
    // if the read ran on.
    builder.Text(kVersionText, "123456789012").Byte(236, 'X');
    EXPECT_EQ(builder.Build().Text(kVersionText), "123456789012");
    EXPECT_EQ(RecordBuilder().Name("ab\0cd").Build().Text(kHostName), "ab");
}

// The second byte of a pair may be plain ASCII: 0x83 followed by A is ア. With 1, which cannot
// follow, just the lead byte is replaced and the 1 stays. These literals are split because a hex
// escape would otherwise swallow the A, 1 or B behind it.
TEST(Cp932Text, DecodesAndReplacesBrokenCharacters) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"NAS-01", "NAS-01"},
        {"\x83\x65\x83\x58\x83\x67", "テスト"},
        {"\x82\xa0\x81\x60", "あ～"},  // 0x8160: FULLWIDTH TILDE in code page 932
        {"\x87\x40", "①"},             // NEC special character
        {"\xb1\xc4\xde", "ｱﾄﾞ"},       // half-width katakana
        {"AB\x83", "AB\xEF\xBF\xBD"},  // truncated double-byte character
        {"\x83"
         "A",
         "ア"},
        {"\x83"
         "1",
         "\xEF\xBF\xBD"
         "1"},  // invalid trail byte keeps the next character
        {"\xff"
         "B",
         "\xEF\xBF\xBD"
         "B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.cp932;
    }
}

TEST(Cp932Text, FieldEndsAtItsEndWithABrokenLeadByte) {
    // Host name of 16 bytes whose last byte is a lead byte: the name is cut
    // there and the next field is untouched.
    DeviceRecord record = RecordBuilder().Name("ABCDEFGHIJKLMNO\x83").Byte(16, 0x41).Build();
    EXPECT_EQ(record.Text(kHostName), "ABCDEFGHIJKLMNO\xEF\xBF\xBD");
}

// A character that code page 932 lacks becomes one question mark, however many UTF-8 bytes it had:
// three for the euro sign, four for the emoji.
TEST(Cp932Text, EncodesForTools) {
    EXPECT_EQ(Utf8ToCp932("テスト"), "\x83\x65\x83\x58\x83\x67");
    EXPECT_EQ(Utf8ToCp932("a€b"), "a?b");
    EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                          "b"),
              "a?b");
}

// A number without a text gives an empty string, so callers get no error to handle. Number 132 is
// the dash that the address and hardware address texts use.
TEST(StringTable, NumbersAndMissingOnes) {
    EXPECT_EQ(res::LoadString(121), "Norvane");
    EXPECT_EQ(res::LoadString(132), "   -");
    EXPECT_EQ(res::LoadString(109), "・");
    EXPECT_EQ(res::LoadString(126), "");
    EXPECT_EQ(res::LoadString(0), "");
    EXPECT_EQ(res::LoadString(99999), "");
}

}  // namespace
}  // namespace norvane::protocol
