// The list follows the client's tables one reply at a time; after every
// notification it must be what a rebuild of every row from the tables gives.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <string>
#include <utility>
#include <vector>

#include "app/device_rows.h"
#include "app/qt/main_window.h"
#include "main_window_fixture.h"
#include "record_builder.h"

namespace norvane::app {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using testing_support::Ip;
using testing_support::RecordBuilder;

DeviceRecord Appliance(uint8_t macTail, uint32_t flags = 0, const char* name = "NAS") {
    return RecordBuilder()
        .Name(name)
        .Flags(flags)
        .Address(Block::Primary, Ip(10, 1, 0, macTail))
        .Address(Block::Adapter0, Ip(10, 2, 0, macTail))
        .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, macTail})
        .Mac(Block::Adapter0, {0, 0x90, 0xFE, 1, 0, macTail})
        .Mac(Block::Adapter1, {0, 0x90, 0xFE, 2, 0, macTail})
        .Build();
}

// Must stay equal to the adapter 1 address set in Appliance, or an Await step would wait for an
// address that no reply carries.
protocol::MacAddress Adapter1Mac(uint8_t macTail) {
    return {0, 0x90, 0xFE, 2, 0, macTail};
}

// One step of a sequence.
struct Step {
    enum What { Reply, Notify, Reopen, Await } what;
    uint32_t kind = 0;  // Reply: the RecordKind
    uint8_t mac = 0;    // Reply: the appliance; Await: whose adapter 1 is awaited
    // Reply: record flags in addition to those Run sets for the kind and for the whole case.
    uint32_t flags = 0;
};

Step Reply(uint32_t kind, uint8_t mac, uint32_t flags = 0) {
    return {Step::Reply, kind, mac, flags};
}
constexpr Step kNotify{Step::Notify};
constexpr Step kReopen{Step::Reopen};
Step Await(uint8_t mac) {
    return {Step::Await, 0, mac};
}

class ListUpdateTest : public testing_support::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        Start();
        dialog->Core().StopSearch();
        ASSERT_EQ(dialog->Core().OpenEndpoint(), 1);
    }
    QAbstractItemModel* Model() const { return dialog->List()->model(); }
    QString Cell(int row, int column) const {
        return Model()->index(row, column).data().toString();
    }
    void Run(const Step& step, uint32_t kindFlags) {
        switch (step.what) {
            case Step::Reply: {
                const uint32_t flags = step.flags |
                                       (step.kind == 2 ? uint32_t{protocol::FlagKind2Layout} : 0u) |
                                       kindFlags;
                const DeviceRecord record =
                    Appliance(step.mac, flags, ("NAS-" + std::to_string(step.mac)).c_str());
                dialog->Core().Client().StoreRecord(record.Image().data(), step.kind == 1 ? 1 : 2,
                                                    step.kind);
                break;
            }
            case Step::Notify:
                dialog->Core().OnDevicesChanged(1, 0);
                break;
            case Step::Reopen:
                ASSERT_EQ(dialog->Core().OpenEndpoint(), 1);
                break;
            case Step::Await:
                dialog->Core().BeginAddressSetting(Adapter1Mac(step.mac));
                break;
        }
    }
    // What a rebuild from the client's tables shows, against what the list
    // shows. `awaited` is the address awaited before the notification.
    void ExpectRebuilt(const std::optional<protocol::MacAddress>& awaited,
                       const std::string& where) {
        std::array<std::vector<DeviceRecord>, 3> tables = {dialog->Core().Client().Table(1),
                                                           dialog->Core().Client().Table(2),
                                                           dialog->Core().Client().Table(3)};
        const DeviceRows rebuilt = BuildRows({&tables[0], &tables[1], &tables[2]}, awaited);
        const MainWindow& window = *dialog;
        ASSERT_EQ(window.Core().rowRefs(), rebuilt.rowRefs) << where;
        ASSERT_EQ(window.Core().listedRecords(), rebuilt.listedRecords) << where;
        ASSERT_EQ(Model()->rowCount(), static_cast<int>(rebuilt.rowRefs.size())) << where;
        for (size_t row = 0; row < rebuilt.rowRefs.size(); ++row) {
            const RowCells cells =
                CellsOf(rebuilt.RecordOfRow(row), rebuilt.rowRefs[row].recordKind);
            for (int column = 0; column < kColumnCount; ++column) {
                ASSERT_EQ(Cell(static_cast<int>(row), column).toStdString(),
                          cells[static_cast<size_t>(column)])
                    << where << ", row " << row << ", column " << column;
            }
        }
        const int expectedSelection =
            rebuilt.rowRefs.empty() ? -1 : std::max(rebuilt.pendingRow, 0);
        EXPECT_EQ(dialog->Core().SelectedRow(), expectedSelection) << where;
        if (awaited) {
            EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), rebuilt.pendingRow == -1 ? 1 : 0)
                << where;
        }
    }
};

TEST_F(ListUpdateTest, EveryNotificationGivesTheRowsOfARebuild) {
    const struct Case {
        const char* what;
        std::vector<Step> steps;
        uint32_t kindFlags = 0;
        // Rebuilds of every row the sequence may cost: after a reopening or
        // two replies in one notification, never for a reply that follows
        // the last one seen.
        int resets = 0;
    } cases[] = {
        {"a new appliance of each kind",
         {Reply(1, 1), kNotify, Reply(3, 3), kNotify, Reply(2, 2), kNotify, Reply(1, 4), kNotify}},
        {"replies replacing listed ones",
         {Reply(1, 1), kNotify, Reply(1, 2), kNotify, Reply(1, 3), kNotify, Reply(1, 1), kNotify,
          Reply(1, 3), kNotify, Reply(1, 3), kNotify}},
        {"kinds interleaved, with adapters",
         {Reply(2, 1), kNotify, Reply(1, 2), kNotify, Reply(3, 3), kNotify, Reply(2, 4), kNotify,
          Reply(1, 5), kNotify, Reply(2, 1), kNotify, Reply(3, 6), kNotify, Reply(1, 2), kNotify,
          Reply(3, 3), kNotify},
         protocol::FlagAdapters12 | protocol::FlagAdapters34},
        {"the endpoint reopened: the next reply is the only row",
         {Reply(1, 1), kNotify, Reply(2, 2), kNotify, kReopen, Reply(3, 3), kNotify, Reply(1, 1),
          kNotify},
         0,
         1},
        {"two replies before one notification, then none",
         {Reply(1, 1), kNotify, Reply(2, 2), Reply(1, 3), kNotify, kNotify, Reply(2, 2), kNotify},
         0,
         1},
        {"an address-setting wait whose appliance answers",
         {Reply(1, 1), kNotify, Reply(2, 2, protocol::FlagAdapters12), kNotify, kReopen, Await(2),
          Reply(1, 1), kNotify, Reply(3, 3), kNotify, Reply(2, 2, protocol::FlagAdapters12),
          kNotify, Reply(1, 4), kNotify},
         0,
         1},
        {"a wait for an appliance already listed ends at the next notification",
         {Reply(1, 1, protocol::FlagAdapters12), kNotify, Reply(1, 2, protocol::FlagAdapters12),
          kNotify, Await(1), kNotify}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(dialog->Core().OpenEndpoint(), 1);
        dialog->Core().EndAddressSetting();
        ASSERT_EQ(dialog->Core().OpenEndpoint(), 1);
        dialog->Core().OnDevicesChanged(1, 0);
        QSignalSpy resets(Model(), &QAbstractItemModel::modelReset);
        std::optional<protocol::MacAddress> awaited;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const bool waiting = Inspect(dialog->Core()).addressSetting() != 0;
            Run(step, c.kindFlags);
            if (step.what == Step::Await) {
                awaited = Adapter1Mac(step.mac);
            }
            if (step.what == Step::Notify) {
                ExpectRebuilt(waiting ? awaited : std::nullopt, "step " + std::to_string(i));
            }
        }
        EXPECT_EQ(resets.count(), c.resets);
    }
}

TEST_F(ListUpdateTest, RebuildsLeaveTheListWhereTheUserScrolledIt) {
    for (uint8_t mac = 1; mac <= 60; ++mac) {
        Run(Reply(2, mac), 0);
        dialog->Core().OnDevicesChanged(1, 0);
    }
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QScrollBar* across = dialog->List()->horizontalScrollBar();
    QScrollBar* down = dialog->List()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return across->maximum() > 0 && down->maximum() > 20; }));
    // Over to the hardware addresses, and half-way down.
    across->setValue(across->maximum());
    down->setValue(down->maximum() / 2);
    const int acrossValue = across->value();
    const int downValue = down->value();

    // Rows above, at and below the view; a reply replacing a listed one.
    for (const Step& step : {Reply(1, 100), Reply(2, 61), Reply(2, 30), Reply(3, 101)}) {
        Run(step, 0);
        dialog->Core().OnDevicesChanged(1, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(across->value(), acrossValue);
        EXPECT_EQ(down->value(), downValue);
    }
    EXPECT_EQ(dialog->Core().SelectedRow(), 0);
}

TEST_F(ListUpdateTest, ARowKeepsItsCellsWhenItsRecordIsEdited) {
    Run(Reply(1, 1), 0);
    Run(Reply(1, 2), 0);
    dialog->Core().OnDevicesChanged(1, 0);
    const QString shown = Cell(0, kAddress1Column);
    ASSERT_TRUE(shown.startsWith(QStringLiteral("10.1.0.1 "))) << shown.toStdString();

    // As the temporary address flow writes its address into the record.
    const DeviceRecord original = dialog->Core().listedRecords()[0][0];
    DeviceRecord record = original;
    protocol::AddressBlock primary = record.GetBlock(Block::Primary);
    primary.address = Ip(192, 168, 9, 9);
    record.SetBlock(Block::Primary, primary);
    ASSERT_TRUE(dialog->Core().WriteBackRecord(dialog->Core().ListGeneration(),
                                               dialog->Core().rowRefs()[0], original, record));
    EXPECT_EQ(Cell(0, kAddress1Column), shown);

    // The next reply's rebuild takes the records from the tables again.
    Run(Reply(3, 3), 0);
    dialog->Core().OnDevicesChanged(1, 0);
    EXPECT_EQ(Cell(0, kAddress1Column), shown);
    const MainWindow& window = *dialog;
    EXPECT_EQ(window.Core().listedRecords()[0][0], dialog->Core().Client().Table(1)[0]);
}

}  // namespace
}  // namespace norvane::app
