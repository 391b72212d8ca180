// The window's list sorted by a header click: the selected-device lookup and
// the row of the awaited appliance still name the right appliance, and the
// header menu brings the appliances' own order back and sizes an opened
// column to its contents.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include "app/qt/column_menu.h"
#include "app/qt/main_window.h"
#include "main_window_fixture.h"
#include "record_builder.h"

namespace norvane::app {
namespace {

using protocol::Block;
using testing_support::Ip;
using testing_support::RecordBuilder;

constexpr int kAddress1 = 1;
constexpr int kWorkgroup = 7;

protocol::DeviceRecord Appliance(const char* name, uint32_t address, uint8_t macTail) {
    return RecordBuilder()
        .Name(name)
        .Address(Block::Primary, address)
        .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, macTail})
        .Text(protocol::kWorkgroup, "A-WORKGROUP-NAME-LONGER-THAN-ITS-TITLE")
        .Build();
}

class SortedListTest : public testing_support::MainWindowTest {
protected:
    void Store(const protocol::DeviceRecord& record) {
        dialog->Core().Client().StoreRecord(record.Image().data(), 1, 1);
    }
    // The rebuild of a devices-changed message, and whatever the window's
    // loop has queued meanwhile.
    void Deliver() {
        dialog->Core().OnDevicesChanged(1, 0);
        QCoreApplication::processEvents();
    }
    QHeaderView* Header() const { return dialog->List()->header(); }
    void ClickHeader(int column) {
        const QPoint centre(
            Header()->sectionViewportPosition(column) + Header()->sectionSize(column) / 2,
            Header()->height() / 2);
        QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, centre);
    }
    // The appliance the actions would take: the selected row's reference.
    std::string Selected() const {
        const int row = dialog->Core().SelectedRow();
        if (row < 0) {
            return "(none)";
        }
        const protocol::ListRowRef ref = dialog->Core().rowRefs()[static_cast<size_t>(row)];
        return dialog->Core().listedRecords()[ref.recordKind - 1][ref.index].Text(
            protocol::kHostName);
    }
    std::string ShownFirst() const {
        return dialog->List()->model()->index(0, 0).data().toString().toStdString();
    }
    // Triggers the header menu's item with `text`.
    void HeaderMenuItem(const QString& text) {
        testing_support::ModalAnswerer answer([&](QWidget* shown) {
            auto* menu = qobject_cast<QMenu*>(shown);
            if (menu == nullptr) {
                return false;
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == text) {
                    action->trigger();
                }
            }
            menu->close();
            return true;
        });
        emit Header()->customContextMenuRequested(QPoint(5, 5));
    }
};

TEST_F(SortedListTest, SelectionAndTheAwaitedRowNameTheirApplianceThroughTheSort) {
    Start();
    dialog->show();
    dialog->Core().StopSearch();
    Store(Appliance("FIRST", Ip(10, 1, 0, 30), 1));
    Store(Appliance("SECOND", Ip(10, 1, 0, 4), 2));
    Store(Appliance("THIRD", Ip(10, 1, 0, 200), 3));
    Deliver();
    ASSERT_EQ(Selected(), "FIRST");

    ClickHeader(kAddress1);
    EXPECT_EQ(ShownFirst(), "SECOND");
    EXPECT_EQ(Selected(), "FIRST");
    dialog->Core().SelectRow(2);
    EXPECT_EQ(Selected(), "THIRD");
    ClickHeader(kAddress1);
    EXPECT_EQ(ShownFirst(), "THIRD");
    EXPECT_EQ(Selected(), "THIRD");

    // A rebuild selects row 0 of the appliances' order, wherever it is shown.
    Store(Appliance("SECOND", Ip(10, 1, 0, 4), 2));
    Deliver();
    EXPECT_EQ(Selected(), "FIRST");

    // The awaited appliance's row is selected through the sort too.
    // (Opening the endpoint empties the tables.)
    ASSERT_EQ(dialog->Core().OpenEndpoint(), 1);
    const protocol::DeviceRecord awaited = Appliance("AWAITED", Ip(10, 1, 0, 100), 9);
    dialog->Core().BeginAddressSetting(awaited.GetBlock(Block::Primary).macAddress);
    Store(Appliance("FIRST", Ip(10, 1, 0, 30), 1));
    Store(Appliance("SECOND", Ip(10, 1, 0, 4), 2));
    Store(Appliance("THIRD", Ip(10, 1, 0, 200), 3));
    Deliver();
    EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), 1);
    Store(awaited);
    dialog->Core().OnDevicesChanged(1, 0);
    // Descending by address: THIRD, AWAITED, FIRST, SECOND.
    EXPECT_EQ(dialog->List()->model()->index(1, 0).data().toString(), "AWAITED");
    EXPECT_EQ(Selected(), "AWAITED");
    EXPECT_EQ(Inspect(dialog->Core()).addressSetting(), 0);
    // The rebuilds still queued select row 0 again, as every rebuild does.
    QCoreApplication::processEvents();
    dialog->Core().SelectRow(3);

    HeaderMenuItem(QString::fromUtf8(kOwnOrderText));
    EXPECT_EQ(Header()->sortIndicatorSection(), -1);
    EXPECT_EQ(ShownFirst(), "FIRST");
    EXPECT_EQ(Selected(), "AWAITED");
}

TEST_F(SortedListTest, AColumnOpenedFromTheHeaderMenuFitsItsContents) {
    Start();
    dialog->show();
    dialog->Core().StopSearch();
    Store(Appliance("ONE", Ip(10, 1, 0, 1), 1));
    Deliver();
    ASSERT_EQ(Header()->sectionSize(kWorkgroup), 0);
    HeaderMenuItem(dialog->List()->model()->headerData(kWorkgroup, Qt::Horizontal).toString());
    const QString text = dialog->List()->model()->index(0, kWorkgroup).data().toString();
    EXPECT_GT(Header()->sectionSize(kWorkgroup),
              dialog->List()->fontMetrics().horizontalAdvance(text));
    EXPECT_GE(Header()->sectionSize(kWorkgroup), Header()->sectionSizeHint(kWorkgroup));
}

}  // namespace
}  // namespace norvane::app
