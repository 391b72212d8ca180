#include "app/device_list.h"

#include <gtest/gtest.h>

#include "actions/selected_device.h"
#include "app/control_ids.h"
#include "app/main_dialog.h"
#include "record_builder.h"
#include "tests/support/fake_toolkit.h"

namespace norvane::app {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using testing_support::RecordBuilder;

DeviceRecord Appliance(uint8_t tail) {
    return RecordBuilder().Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, tail}).Build();
}

TEST(DeviceListTest, AnEditIsWrittenBackOnlyWhileNothingListedHasChanged) {
    testing_support::FakeList list;
    DeviceList rows(list);
    protocol::CHostConf_Client client;
    const auto follow = [&](uint8_t tail) {
        client.StoreRecord(Appliance(tail).Image().data(), 1, 1);
        rows.Follow({&client.Table(1), &client.Table(2), &client.Table(3)}, client.LastChange(),
                    std::nullopt);
    };
    follow(1);
    follow(2);
    const protocol::ListRowRef ref = rows.Rows().rowRefs[0];
    const DeviceRecord original = rows.Rows().RecordAt(ref);
    DeviceRecord edited = original;
    edited.SetFlags(protocol::FlagPrimaryDhcp);

    const uint64_t lookedUp = rows.Generation();
    follow(1);
    EXPECT_FALSE(rows.WriteBack(lookedUp, ref, original, edited));
    EXPECT_EQ(rows.Rows().RecordAt(ref), client.Table(1)[0]);

    EXPECT_TRUE(rows.WriteBack(rows.Generation(), ref, rows.Rows().RecordAt(ref), edited));
    EXPECT_EQ(rows.Rows().RecordAt(ref).flags(), protocol::FlagPrimaryDhcp);
    // The edit lasts until the next change, which rebuilds the rows.
    const int rebuilds = list.replaced;
    follow(3);
    EXPECT_EQ(list.replaced, rebuilds + 1);
    EXPECT_EQ(rows.Rows().RecordAt(ref), client.Table(1)[0]);
}

TEST(DeviceListTest, LookingUpTheSelectedApplianceKeepsTheNextReplyIncremental) {
    testing_support::FakeToolkit fake;
    CKESTRILDlg window(fake.Toolkit());
    for (uint8_t tail = 1; tail <= 3; ++tail) {
        window.Client().StoreRecord(Appliance(tail).Image().data(), 1, 1);
        window.OnDevicesChanged(0, 0);
    }
    const int rebuilds = fake.list.replaced;
    ASSERT_TRUE(actions::LookUpSelectedDevice(window));
    window.Client().StoreRecord(Appliance(4).Image().data(), 1, 1);
    window.OnDevicesChanged(0, 0);
    EXPECT_EQ(fake.list.replaced, rebuilds);
    EXPECT_EQ(fake.list.RowCount(), 4);
}

TEST(DeviceListTest, AReannouncementAnywhereInATableIsFollowedRowByRow) {
    testing_support::FakeList list;
    DeviceList rows(list);
    protocol::CHostConf_Client client;
    const auto follow = [&](uint8_t tail, uint32_t kind) {
        client.StoreRecord(Appliance(tail).Image().data(), kind == 1 ? 1 : 2, kind);
        rows.Follow({&client.Table(1), &client.Table(2), &client.Table(3)}, client.LastChange(),
                    std::nullopt);
    };
    for (uint8_t tail = 1; tail <= 5; ++tail) {
        follow(tail, 1);
    }
    follow(9, 3);
    const int rebuilds = list.replaced;
    // The oldest, the newest, one between, and the oldest again.
    for (const uint8_t tail : {1, 1, 3, 2}) {
        SCOPED_TRACE(tail);
        follow(tail, 1);
        EXPECT_EQ(list.replaced, rebuilds);
        std::array<protocol::OrderedDeviceTable, 3> tables = {client.Table(1), client.Table(2),
                                                              client.Table(3)};
        const DeviceRows rebuilt = BuildRows({&tables[0], &tables[1], &tables[2]}, std::nullopt);
        EXPECT_EQ(rows.Rows().rowRefs, rebuilt.rowRefs);
        EXPECT_EQ(rows.Rows().listedRecords, rebuilt.listedRecords);
        ASSERT_EQ(list.RowCount(), 6);
        for (int row = 0; row < 6; ++row) {
            const protocol::ListRowRef& ref = rebuilt.rowRefs[static_cast<size_t>(row)];
            EXPECT_EQ(list.rows[static_cast<size_t>(row)][kMac1Column],
                      CellsOf(rebuilt.RecordAt(ref), ref.recordKind)[kMac1Column])
                << row;
        }
    }
}

}  // namespace
}  // namespace norvane::app
