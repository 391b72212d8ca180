#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <optional>
#include <vector>

#include "app/qt/main_window.h"
#include "app/qt/window_placement.h"
#include "main_window_fixture.h"
#include "record_builder.h"

namespace norvane::app {
namespace {

using protocol::Block;
using protocol::ListRowRef;
using testing_support::RecordBuilder;

// The three hardware addresses share their last byte and differ in the fourth: 0 for the primary
// block, 1 for adapter 0, 2 for adapter 1. A cell therefore shows both which appliance and which
// block it came from.
protocol::DeviceRecord Appliance(const char* name, uint8_t macTail, uint32_t flags = 0) {
    return RecordBuilder()
        .Name(name)
        .Flags(flags)
        .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, macTail})
        .Mac(Block::Adapter0, {0, 0x90, 0xFE, 1, 0, macTail})
        .Mac(Block::Adapter1, {0, 0x90, 0xFE, 2, 0, macTail})
        .Build();
}

// A placement value as a previous run leaves it.
void StorePlacement(const QRect& normal) {
    // Only the normal rectangle is set. Having this value stored is what makes the next Start
    // report a default layout of 0, and stored column widths are used only then.
    WindowPlacement placement;
    placement.normal = normal;
    QSettings settings(QStringLiteral("TORVEX"), QCoreApplication::applicationName());
    settings.setValue(QStringLiteral("Main/Placement"), placement.Encode());
}

void StoreViewValue(const QString& name, const QVariant& value) {
    // The settings object writes its changes out when it is destroyed at the end of this function,
    // so the value is in place before a following Start.
    QSettings settings(QStringLiteral("TORVEX"), QCoreApplication::applicationName());
    settings.setValue(QStringLiteral("View/") + name, value);
}

class DeviceListTest : public testing_support::MainWindowTest {
protected:
    void Store(const protocol::DeviceRecord& record, uint32_t idKind, uint32_t kind) {
        dialog->Core().Client().StoreRecord(record.Image().data(), idKind, kind);
    }
    QString Cell(int row, int column) const {
        return dialog->List()->model()->index(row, column).data().toString();
    }
    int RowCount() const { return dialog->List()->model()->rowCount(); }
    QHeaderView* Header() const { return dialog->List()->header(); }
    std::vector<int> Widths() const {
        std::vector<int> widths;
        for (int c = 0; c < kColumnCount; ++c) {
            widths.push_back(Header()->sectionSize(c));
        }
        return widths;
    }
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int position = 0; position < kColumnCount; ++position) {
            order.push_back(Header()->logicalIndex(position));
        }
        return order;
    }
};

TEST_F(DeviceListTest, RebuildsFromTheThreeTablesInOrder) {
    Start();
    Store(Appliance("ONE", 1), 1, 1);
    Store(Appliance("TWO", 2), 1, 1);
    Store(Appliance("THREE", 3), 2, 3);
    dialog->Core().OnDevicesChanged(1, 0);

    const std::vector<ListRowRef> expected = {{1, 1, 0}, {1, 1, 1}, {2, 3, 0}};
    EXPECT_EQ(dialog->Core().rowRefs(), expected);
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(Cell(0, 0), "ONE");
    EXPECT_EQ(Cell(1, 0), "TWO");
    EXPECT_EQ(Cell(2, 0), "THREE");
    EXPECT_EQ(Cell(2, 9), "00-90-FE-01-00-03");
    EXPECT_EQ(dialog->Core().listedRecords()[2][0], dialog->Core().Client().Table(3)[0]);
    EXPECT_EQ(dialog->Core().SelectedRow(), 0);
    for (int id : app::kActionButtons) {
        EXPECT_TRUE(dialog->Control(id)->isEnabled()) << id;
    }

    // One answering again moves to the end of its block; row 0 is selected
    // again whatever the user had chosen.
    dialog->Core().SelectRow(2);
    ASSERT_EQ(dialog->Core().SelectedRow(), 2);
    Store(Appliance("ONE", 1), 1, 1);
    dialog->Core().OnDevicesChanged(1, 0);
    EXPECT_EQ(Cell(0, 0), "TWO");
    EXPECT_EQ(Cell(1, 0), "ONE");
    EXPECT_EQ(dialog->Core().SelectedRow(), 0);
}

TEST_F(DeviceListTest, EmptyTablesLeaveTheButtonsAlone) {
    Start();
    dialog->Core().OnDevicesChanged(1, 0);
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(dialog->Core().rowRefs().empty());
    EXPECT_EQ(dialog->Core().SelectedRow(), -1);
    for (int id : app::kActionButtons) {
        EXPECT_FALSE(dialog->Control(id)->isEnabled()) << id;
    }
}

TEST_F(DeviceListTest, TheAwaitedApplianceEndsTheAddressSetting) {
    Start();
    dialog->Core().StopSearch();
    const protocol::DeviceRecord awaited =
        Appliance("AWAITED", 7, protocol::FlagAdapters12 | protocol::FlagKind2Layout);
    dialog->Core().SetStatusTextId(114);
    dialog->Core().SetControlTextId(1011, 116);
    ASSERT_EQ(dialog->Core().OpenEndpoint(), 1);
    dialog->Core().BeginAddressSetting(awaited.GetBlock(Block::Adapter1).macAddress);

    Store(Appliance("OTHER", 8, protocol::FlagKind2Layout), 2, 2);
    dialog->Core().OnDevicesChanged(1, 0);
    EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), 1);
    EXPECT_EQ(Inspect(dialog->Core()).endpointOpen(), 1);
    EXPECT_EQ(dialog->Core().SelectedRow(), 0);

    Store(awaited, 2, 2);
    dialog->Core().OnDevicesChanged(1, 0);
    EXPECT_EQ(dialog->Core().SelectedRow(), 1);
    EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), 0);
    EXPECT_EQ(Inspect(dialog->Core()).endpointOpen(), 0);
    std::string status;
    dialog->Core().GetStatusText(status);
    EXPECT_EQ(status, "");
    EXPECT_EQ(dialog->ControlText(1011), "設定(&S)");
}

TEST_F(DeviceListTest, FirstStartUsesTheDefaultWidthsWhateverIsStored) {
    StoreViewValue(QStringLiteral("ColumnWidth00"), QStringLiteral("50"));
    Start();
    ASSERT_EQ(Inspect(dialog->Core()).defaultLayout(), 1);
    dialog->show();
    dialog->resize(dialog->width() + 800 - dialog->List()->contentsRect().width(),
                   dialog->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->List()->contentsRect().width() == 800; }));
    dialog->Core().CreateColumns(100);
    const std::vector<int> expected = {200, 176, 176, 176, 0, 0, 0, 0,
                                       200, 160, 160, 160, 0, 0, 0, 0};
    EXPECT_EQ(Widths(), expected);
}

TEST_F(DeviceListTest, StoredWidthsInRangeAreKept) {
    struct Case {
        std::optional<QString> stored;  // ColumnWidth00, as a fresh process reads it
        std::optional<int> width;       // nothing: the default width
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},           {QStringLiteral("0"), std::nullopt},
        {QStringLiteral("1601"), std::nullopt}, {QStringLiteral("-5"), std::nullopt},
        {QStringLiteral("wide"), std::nullopt}, {QStringLiteral("1"), 1},
        {QStringLiteral("1600"), 1600},
    };
    for (const Case& c : cases) {
        profile = std::make_unique<testing_support::ScratchProfile>();
        StorePlacement(QRect(40, 30, 600, 320));
        StoreViewValue(QStringLiteral("ColumnWidth05"), QStringLiteral("120"));
        if (c.stored) {
            StoreViewValue(QStringLiteral("ColumnWidth00"), *c.stored);
        }
        Start();
        ASSERT_EQ(Inspect(dialog->Core()).defaultLayout(), 0);
        const int defaultWidth = dialog->List()->contentsRect().width() * 25 / 100;
        EXPECT_EQ(Header()->sectionSize(0), c.width.value_or(defaultWidth))
            << c.stored.value_or(QStringLiteral("(missing)")).toStdString();
        EXPECT_EQ(Header()->sectionSize(5), 120);
    }
}

TEST_F(DeviceListTest, StoredColumnOrderIsAppliedWhenItShowsEveryColumnOnce) {
    std::vector<int> identity(kColumnCount);
    for (int i = 0; i < kColumnCount; ++i) {
        identity[static_cast<size_t>(i)] = i;
    }
    std::vector<int> reversed(identity.rbegin(), identity.rend());
    // Becomes 2, 0, 1, 3, 4 and so on to 15: the three stored columns lead and the rest follow in
    // their natural order.
    std::vector<int> firstThree = identity;
    firstThree[0] = 2;
    firstThree[1] = 0;
    firstThree[2] = 1;
    // The stored form is one byte for each place on screen, holding the logical column shown
    // there.
    const auto bytes = [](const std::vector<int>& order) {
        QByteArray value;
        for (int column : order) {
            value.append(static_cast<char>(column));
        }
        return value;
    };
    struct Case {
        const char* what;
        QVariant stored;
        std::vector<int> order;
    };
    std::vector<int> tooLong = reversed;
    tooLong.push_back(0);
    // Bytes after the sixteenth are ignored, even though the extra 0 repeats a column. A repeat
    // within the first sixteen, or a 16 where 15 is the highest index, rejects the whole value and
    // leaves the natural order.
    const Case cases[] = {
        {"three bytes", bytes({2, 0, 1}), firstThree},
        {"sixteen bytes", bytes(reversed), reversed},
        {"seventeen bytes", bytes(tooLong), reversed},
        {"a column twice", bytes({0, 0, 1}), identity},
        {"a column out of range", bytes({16}), identity},
        {"not binary", QStringLiteral("abc"), identity},
    };
    for (const Case& c : cases) {
        profile = std::make_unique<testing_support::ScratchProfile>();
        // No placement is stored here, so unlike the widths, the order is applied on a first start
        // too.
        StoreViewValue(QStringLiteral("ColumnOrder"), c.stored);
        Start();
        EXPECT_EQ(Order(), c.order) << c.what;
    }
}

TEST_F(DeviceListTest, OrderAndWidthsLastFromOneRunToTheNext) {
    Start();
    dialog->show();
    Header()->moveSection(Header()->visualIndex(8), 0);
    Header()->resizeSection(5, 120);
    Header()->resizeSection(1, 0);
    // Rebuilds keep what the user made of the columns.
    Store(Appliance("ONE", 1), 1, 1);
    dialog->Core().OnDevicesChanged(1, 0);
    const std::vector<int> order = Order();
    const std::vector<int> widths = Widths();
    EXPECT_EQ(order[0], 8);
    EXPECT_EQ(widths[5], 120);
    dialog->done(QDialog::Accepted);

    Start();
    ASSERT_EQ(Inspect(dialog->Core()).defaultLayout(), 0);
    EXPECT_EQ(Order(), order);
    std::vector<int> expected = widths;
    // Narrowed to 0, a column with a default width comes back at it.
    expected[1] = dialog->List()->contentsRect().width() * 22 / 100;
    EXPECT_EQ(Widths(), expected);
}

TEST_F(DeviceListTest, TheHeaderMenuOpensAZeroWidthColumn) {
    Start();
    dialog->show();
    ASSERT_EQ(Header()->sectionSize(15), 0);
    bool offered = false;
    // Installed before the signal is emitted, because the menu opens during the emit and this
    // callback has to close it. Returning false passes over widgets that are not the menu.
    testing_support::ModalAnswerer answer([&](QWidget* shown) {
        auto* menu = qobject_cast<QMenu*>(shown);
        if (menu == nullptr) {
            return false;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("DUVAVI")) {
                // Read before the trigger, which would toggle the check mark. It also stays false
                // if no entry has this text.
                offered = !action->isChecked();
                action->trigger();
            }
        }
        menu->close();
        return true;
    });
    emit Header()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(offered);
    EXPECT_GT(Header()->sectionSize(15), 0);
}

}  // namespace
}  // namespace norvane::app
