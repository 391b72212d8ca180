#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/device_rows.h"
#include "tests/support/record_builder.h"

namespace norvane::app {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using protocol::ListRowRef;
using testing_support::Ip;
using testing_support::RecordBuilder;

// A device table of `kind` holding `records` in order (their keys differ).
protocol::OrderedDeviceTable Table(uint32_t kind, const std::vector<DeviceRecord>& records) {
    protocol::OrderedDeviceTable table(kind);
    for (const DeviceRecord& record : records) {
        table.Store(record);
    }
    return table;
}

TEST(DeviceRows, TablesOfTwoZeroAndOneInKindOrder) {
    protocol::OrderedDeviceTable t1 =
        Table(1, {RecordBuilder().Name("A").Mac(Block::Primary, {0, 0, 0, 0, 0, 1}).Build(),
                  RecordBuilder().Name("B").Mac(Block::Primary, {0, 0, 0, 0, 0, 2}).Build()});
    protocol::OrderedDeviceTable t2(2);
    protocol::OrderedDeviceTable t3 = Table(3, {RecordBuilder().Name("C").Build()});
    const DeviceRows rows = BuildRows({&t1, &t2, &t3}, std::nullopt);
    EXPECT_EQ(rows.rowRefs, (std::vector<ListRowRef>{{1, 1, 0}, {1, 1, 1}, {2, 3, 0}}));
    EXPECT_EQ(rows.RecordOfRow(2).Text(protocol::kHostName), "C");
    EXPECT_EQ(rows.pendingRow, -1);
}

TEST(DeviceRows, NameByte15IsClearedInTheTableItself) {
    protocol::OrderedDeviceTable t1 = Table(1, {RecordBuilder().Name("ABCDEFGHIJKLMNOP").Build()});
    protocol::OrderedDeviceTable none(2);
    const DeviceRows rows = BuildRows({&t1, &none, &none}, std::nullopt);
    EXPECT_EQ(t1[0].Image()[15], 0);
    EXPECT_EQ(CellsOf(rows.RecordOfRow(0), 1)[0], "ABCDEFGHIJKLMNO");
}

TEST(DeviceRows, PendingRowMatchesAnyListedHardwareAddressLastWins) {
    const protocol::MacAddress pending{2, 2, 2, 2, 2, 2};
    protocol::OrderedDeviceTable t1 =
        Table(1, {
                     RecordBuilder().Mac(Block::Primary, {2, 2, 2, 2, 2, 2}).Build(),
                     // adapters[1] counts only with FlagAdapters12.
                     RecordBuilder().Mac(Block::Adapter1, {2, 2, 2, 2, 2, 2}).Build(),
                 });
    protocol::OrderedDeviceTable t2 =
        Table(2, {RecordBuilder()
                      .Flags(protocol::FlagAdapters12 | protocol::FlagKind2Layout)
                      .Mac(Block::Adapter1, {2, 2, 2, 2, 2, 2})
                      .Build()});
    protocol::OrderedDeviceTable none(3);
    EXPECT_EQ(BuildRows({&t1, &t2, &none}, pending).pendingRow, 2);
    EXPECT_EQ(BuildRows({&t1, &none, &none}, pending).pendingRow, 0);
    EXPECT_EQ(BuildRows({&t1, &t2, &none}, std::nullopt).pendingRow, -1);
}

TEST(DeviceRows, TheAllZeroHardwareAddressIsAwaitedByNone) {
    const protocol::MacAddress zero{};
    const protocol::MacAddress other{0, 0x90, 0xFE, 0, 0, 1};
    const std::initializer_list<uint8_t> otherBytes{0, 0x90, 0xFE, 0, 0, 1};
    const DeviceRecord records[] = {
        // Nothing in any block.
        RecordBuilder().Build(),
        // Unused adapter blocks beside a primary one.
        RecordBuilder().Flags(protocol::FlagAdapters12).Mac(Block::Primary, otherBytes).Build(),
        // Adapter blocks used, primary unused.
        RecordBuilder()
            .Flags(protocol::FlagAdapters12 | protocol::FlagKind2Layout)
            .Mac(Block::Adapter0, otherBytes)
            .Build(),
    };
    for (const DeviceRecord& record : records) {
        EXPECT_FALSE(IsAwaited(record, zero));
    }
    EXPECT_TRUE(IsAwaited(records[1], other));
    EXPECT_TRUE(IsAwaited(records[2], other));
    protocol::OrderedDeviceTable t1 = Table(1, {records[0], records[1]});
    protocol::OrderedDeviceTable t2 = Table(2, {records[2]});
    protocol::OrderedDeviceTable none(3);
    EXPECT_EQ(BuildRows({&t1, &t2, &none}, zero).pendingRow, -1);
}

TEST(DeviceCells, PrimaryAndAdapterLayouts) {
    const uint32_t ext = protocol::FlagExtendedStatus;
    // Kind 2 without FlagAdapters12 uses the primary layout: columns 1 and 9 come from the primary
    // block, and the other adapter columns stay empty instead of showing a dash.
    const DeviceRecord kind2Primary = RecordBuilder()
                                          .Name("NAS")
                                          .Flags(ext | protocol::FlagKind2Layout)
                                          .Address(Block::Primary, Ip(192, 168, 0, 10))
                                          .Mac(Block::Primary, {0, 0x90, 0xFE, 0x0A, 0x1B, 0x2C})
                                          .Text(protocol::kWorkgroup, "WORKGROUP")
                                          .Os(513)
                                          .Build();
    const RowCells a = CellsOf(kind2Primary, 2);
    EXPECT_EQ(a, (RowCells{"NAS", "192.168.0.10 (固定)", "", "", "", "情報なし", "", "WORKGROUP",
                           "KTR-4 シリーズ", "00-90-FE-0A-1B-2C", "", "", "", "", "", ""}));

    // FlagAdapters12 switches kind 2 to the adapter layout: columns 1 to 4 hold the four
    // addresses, 9 to 12 the four hardware addresses. Adapter2 is filled, but without
    // FlagAdapters34 its columns 3 and 11 show dashes.
    const DeviceRecord kind2Adapters12 = RecordBuilder()
                                             .Flags(protocol::FlagAdapters12)
                                             .Address(Block::Adapter0, Ip(10, 0, 0, 1))
                                             .Mac(Block::Adapter0, {1, 1, 1, 1, 1, 1})
                                             .Address(Block::Adapter2, Ip(10, 0, 2, 1))
                                             .Mac(Block::Adapter2, {3, 3, 3, 3, 3, 3})
                                             .Build();
    const RowCells b = CellsOf(kind2Adapters12, 2);
    EXPECT_EQ(b[1], "10.0.0.1 (固定)");
    EXPECT_EQ(b[2], "   -");
    EXPECT_EQ(b[3], "   -");
    EXPECT_EQ(b[4], "   -");
    EXPECT_EQ(b[5], "nonsupport");
    EXPECT_EQ(b[8], "unknown os");
    EXPECT_EQ(b[9], "01-01-01-01-01-01");
    EXPECT_EQ(b[10], "   -");
    EXPECT_EQ(b[11], "   -");  // a hardware address without FlagAdapters34 is not shown
    EXPECT_EQ(b[12], "   -");

    // Kind 3 always uses the adapter layout, also without FlagAdapters12.
    const DeviceRecord kind3 = RecordBuilder()
                                   .Flags(ext)
                                   .Os(148)
                                   .Address(Block::Adapter0, Ip(10, 0, 0, 1))
                                   .Mac(Block::Adapter0, {1, 2, 3, 4, 5, 6})
                                   .Mac(Block::Adapter1, {6, 5, 4, 3, 2, 1})
                                   .Text(protocol::kRavarOdorUrlTail, ":8080/ro")
                                   .Build();
    const RowCells c = CellsOf(kind3, 3);
    // The layout does not need the flag but the address text does, so the address columns show
    // dashes while the hardware addresses in columns 9 and 10 appear.
    EXPECT_EQ(c[1], "   -");
    EXPECT_EQ(c[2], "   -");
    EXPECT_EQ(c[9], "01-02-03-04-05-06");
    EXPECT_EQ(c[10], "06-05-04-03-02-01");
    EXPECT_EQ(c[8], "WSS2012R2");
    // Code 148 brings the mark.
    EXPECT_EQ(c[13], "●");
    // The URL tail set above shows up in neither of the last two columns.
    EXPECT_EQ(c[14], "");
    EXPECT_EQ(c[15], "");
}

TEST(DeviceColumns, TableOfSixteen) {
    int percent = 0;
    for (int i = 0; i < kColumnCount; ++i) {
        // The entries must stand in column order, so that kColumns[i] describes cell i of a row.
        EXPECT_EQ(kColumns[i].column, i);
        percent += kColumns[i].widthPercent;
    }
    // Only the sum is fixed: widening one column means narrowing another or changing this number.
    EXPECT_EQ(percent, 176);
    EXPECT_EQ(static_cast<int>(kColumns[kWebUiColumn].alignment), 2);
}

}  // namespace
}  // namespace norvane::app
