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

}  // namespace
}  // namespace norvane::app
