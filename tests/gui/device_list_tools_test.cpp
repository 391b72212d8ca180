// The device list's tools on a list of its own: tooltips of cut cells,
// sorting by a header click, copy of a row and the CSV of the whole list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/csv_writer.h"
#include "app/device_rows.h"
#include "app/qt/cell_tooltip.h"
#include "app/qt/device_list_tools.h"
#include "app/qt/device_sort_proxy.h"
#include "tests/support/csv_read_back.h"
#include "tests/support/record_builder.h"

namespace norvane::app {
namespace {

using protocol::Block;
using testing_support::Ip;
using testing_support::RecordBuilder;

// Zero-based columns, valid both for the model and as indexes into a row's cells. The expected
// copy text below shows sixteen cells, so 15 is the last column.
constexpr int kName = 0;
constexpr int kAddress1 = 1;
constexpr int kFreeSpace = 6;
constexpr int kWorkgroup = 7;
constexpr int kMac1 = 9;

// Holds a view, its source model, the sort proxy and the tools. The table keeps the records in
// source order, so a source row number is also an index into it; every helper that changes rows
// has to keep the two in step.
class DeviceListToolsTest : public testing::Test {
protected:
    DeviceListToolsTest() {
        // The model goes to the view before the tools are made from view and proxy. The tests then
        // use proxy indexes on this same view.
        list.setModel(&model);
        tools = new DeviceListTools(&list, &proxy);
        list.resize(900, 300);
        list.show();
        // Equal widths give every header section a middle that can be clicked and give the tooltip
        // test a known start.
        for (int c = 0; c < kColumnCount; ++c) {
            list.header()->resizeSection(c, 120);
        }
    }

    // Kind-1 appliances in the order given, as one rebuild lists them: the
    // source model holds the list's cells.
    void List(std::vector<protocol::DeviceRecord> records) {
        // The records come by value, so a caller may pass the table itself or copies of its rows
        // without losing them in this assignment.
        table = std::move(records);
        // clear() drops the columns along with the rows, so their count is set again before any
        // row is added.
        model.clear();
        model.setColumnCount(kColumnCount);
        for (const protocol::DeviceRecord& record : table) {
            QList<QStandardItem*> items;
            for (const std::string& cell : CellsOf(record, 1)) {
                // The model owns the items once their row is appended.
                items.append(new QStandardItem(QString::fromStdString(cell)));
            }
            model.appendRow(items);
        }
    }
    // Names from top to bottom as the tools report them, which is view order and not table order.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        for (const RowCells& row : tools->ShownCells()) {
            names.push_back(row[kName]);
        }
        return names;
    }
    void ClickHeader(int column) {
        QHeaderView* header = list.header();
        // The middle of the section keeps the press away from the borders, where a drag would
        // resize. With 120 wide columns and no scrolling, column 1 is clicked at x = 120 + 60 =
        // 180.
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    // The appliance named in the selected row, through its reference.
    std::string SelectedAppliance() const {
        const QModelIndexList selected = list.selectionModel()->selectedRows();
        if (selected.isEmpty()) {
            // No appliance in these tests has this name, so a lost selection fails the comparison
            // instead of reading a row that is not there.
            return "(none)";
        }
        // The selection counts rows as shown, the table as listed, so the row must be mapped back
        // before it is used as an index.
        const int row = proxy.SourceRow(selected.first().row());
        return table[static_cast<size_t>(row)].Text(protocol::kHostName);
    }
    void SelectAppliance(int sourceRow) {
        // The Rows flag widens the one index in column 0 to the full row; without it
        // selectedRows() would find no completely selected row.
        list.selectionModel()->setCurrentIndex(
            proxy.index(proxy.ViewRow(sourceRow), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QTreeView list;
    QStandardItemModel model;
    DeviceSortProxy proxy;
    DeviceListTools* tools = nullptr;
    std::vector<protocol::DeviceRecord> table;
};

// Hardware addresses differ in their last byte alone, so macTail decides their order as text.
protocol::DeviceRecord Appliance(const char* name, uint32_t address,
                                 std::initializer_list<std::pair<char, uint8_t>> volumes,
                                 uint8_t macTail) {
    RecordBuilder builder;
    builder.Name(name)
        .Flags(protocol::FlagExtendedStatus)
        .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, macTail})
        .Volumes(volumes);
    // Zero leaves the record without an address, which the list shows as a dash and sorts first.
    if (address != 0) {
        builder.Address(Block::Primary, address);
    }
    return builder.Build();
}

TEST_F(DeviceListToolsTest, CutCellsAloneHaveTheirFullTextAsTooltip) {
    List({Appliance("NAS-1", Ip(10, 1, 0, 11), {{'C', 5}}, 1),
          Appliance("APPLIANCE-LONG", Ip(192, 168, 100, 200), {{'C', 5}, {'D', 6}, {'E', 7}}, 2)});
    // The widths decide each case: 70 holds "NAS-1" but not "APPLIANCE-LONG", 300 holds both
    // addresses, 60 holds one volume but not three, and 0 closes the column.
    list.header()->resizeSection(kName, 70);
    list.header()->resizeSection(kAddress1, 300);
    list.header()->resizeSection(kFreeSpace, 60);
    list.header()->resizeSection(kWorkgroup, 0);
    const struct {
        int row, column;
        const char* tooltip;  // empty: the text fits
    } cases[] = {
        {0, kName, ""},      {1, kName, "APPLIANCE-LONG"}, {0, kAddress1, ""},
        {1, kAddress1, ""},  {0, kFreeSpace, ""},          {1, kFreeSpace, "C:5% D:6% E:7% "},
        {0, kWorkgroup, ""},  // a closed column shows nothing
        {0, 15, ""},          // an empty cell
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutCellText(list, proxy.index(c.row, c.column)).toStdString(), c.tooltip)
            << c.row << "," << c.column;
    }
    // The delegate answers the view's tooltip event with the same text.
    const QRect cut = list.visualRect(proxy.index(1, kName));
    // The event carries the point twice, in viewport coordinates to find the cell and in global
    // ones to place the tooltip. sendEvent() returns after handling, so the text can be read at
    // once.
    QHelpEvent event(QEvent::ToolTip, cut.center(), list.viewport()->mapToGlobal(cut.center()));
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_EQ(QToolTip::text().toStdString(), "APPLIANCE-LONG");
    const QRect fits = list.visualRect(proxy.index(0, kName));
    QHelpEvent none(QEvent::ToolTip, fits.center(), list.viewport()->mapToGlobal(fits.center()));
    QApplication::sendEvent(list.viewport(), &none);
    // A tooltip may linger briefly after it is told to hide, so its end is polled for up to five
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}

TEST_F(DeviceListToolsTest, HeaderClicksSortByValueAndTheSelectionStaysWithItsAppliance) {
    List({Appliance("nas-b", Ip(10, 1, 0, 11), {{'C', 72}}, 0x30),
          Appliance("NAS-A", Ip(10, 1, 0, 9), {{'C', 9}, {'D', 50}}, 0x10),
          Appliance("NAS-C", 0, {}, 0x20),
          Appliance("nas-d", Ip(192, 168, 0, 1), {{'C', 9}, {'D', 8}}, 0x05)});
    // Before any header click the rows stand in the order they were listed.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"nas-b", "NAS-A", "NAS-C", "nas-d"}));
    SelectAppliance(1);  // NAS-A
    const struct {
        int column;
        std::vector<std::string> ascending;
    } cases[] = {
        // Text, without regard to case.
        {kName, {"NAS-A", "nas-b", "NAS-C", "nas-d"}},
        // Addresses by value: 10.1.0.9 before 10.1.0.11; no address first.
        {kAddress1, {"NAS-C", "NAS-A", "nas-b", "nas-d"}},
        // Free space by its percentages: 9 before 72, then the next volume.
        {kFreeSpace, {"NAS-C", "nas-d", "NAS-A", "nas-b"}},
        // Hardware addresses by their text.
        {kMac1, {"nas-d", "NAS-A", "NAS-C", "nas-b"}},
    };
    for (const auto& c : cases) {
        // The first click on a new column sorts ascending, the second turns it round. NAS-A moves
        // between rows on the way, and the selection is checked by name after each click.
        ClickHeader(c.column);
        EXPECT_EQ(ShownNames(), c.ascending) << c.column;
        EXPECT_EQ(SelectedAppliance(), "NAS-A") << c.column;
        ClickHeader(c.column);
        // A plain reversal is right only because no two appliances tie in these columns. NAS-A and
        // nas-d both begin with 9 percent free, but 50 and 8 on the next volume part them.
        const std::vector<std::string> descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(ShownNames(), descending) << c.column;
        EXPECT_EQ(SelectedAppliance(), "NAS-A") << c.column;
        EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    // A rebuild keeps the sort; the row of an appliance is found through it.
    ClickHeader(kName);
    // Both old records are copied into the argument before the table is replaced. The new source
    // order is NAS-Z, nas-b, NAS-A.
    List({Appliance("NAS-Z", Ip(10, 1, 0, 1), {}, 0x40), table[0], table[1]});
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"NAS-A", "nas-b", "NAS-Z"}));
    // NAS-Z is first in the source and last by name, so source row 0 and view row 2 must map to
    // each other.
    EXPECT_EQ(proxy.ViewRow(0), 2);
    EXPECT_EQ(proxy.SourceRow(2), 0);
    // The appliances' own order comes back.
    list.header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Section -1 means no sort column, so the view falls back to source order.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"NAS-Z", "nas-b", "NAS-A"}));
}

// Rows come and go one at a time while a column is sorted, as the list
// follows each reply: each lands in its place and the selection stays.
TEST_F(DeviceListToolsTest, RowsAddedAndRemovedWhileSortedTakeTheirPlace) {
    List({Appliance("NAS-C", Ip(10, 1, 0, 3), {}, 3), Appliance("NAS-A", Ip(10, 1, 0, 1), {}, 1)});
    ClickHeader(kName);
    SelectAppliance(0);  // NAS-C
    // Puts the record at the same row in the table and the model; if they differed,
    // SelectedAppliance() would name the wrong record.
    const auto insert = [&](int sourceRow, const char* name) {
        const protocol::DeviceRecord record = Appliance(name, Ip(10, 1, 0, 9), {}, 9);
        table.insert(table.begin() + sourceRow, record);
        QList<QStandardItem*> items;
        for (const std::string& cell : CellsOf(record, 1)) {
            items.append(new QStandardItem(QString::fromStdString(cell)));
        }
        model.insertRow(sourceRow, items);
    };
    // The counterpart of insert, again with one row number for both the table and the model.
    const auto remove = [&](int sourceRow) {
        table.erase(table.begin() + sourceRow);
        model.removeRow(sourceRow);
    };
    // Each case starts from what the last one left. The source order goes from C, A to C, A, B,
    // then D, C, A, B, then D, C, A, B, b, and removing row 2 takes out NAS-A. The selected NAS-C
    // moves from source row 0 to 1 on the way.
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> shown;
    } cases[] = {
        {"appended", [&] { insert(2, "NAS-B"); }, {"NAS-A", "NAS-B", "NAS-C"}},
        {"ahead of the others", [&] { insert(0, "NAS-D"); }, {"NAS-A", "NAS-B", "NAS-C", "NAS-D"}},
        {"a tie after its equal",
         [&] { insert(4, "nas-b"); },
         {"NAS-A", "NAS-B", "nas-b", "NAS-C", "NAS-D"}},
        {"removed", [&] { remove(2); }, {"NAS-B", "nas-b", "NAS-C", "NAS-D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(ShownNames(), c.shown);
        EXPECT_EQ(SelectedAppliance(), "NAS-C");
        // Both mappings must undo each other for every row. With D, C, A, B in the source, row 0
        // is shown at 3, and view row 3 must lead back to 0.
        for (int row = 0; row < static_cast<int>(table.size()); ++row) {
            EXPECT_EQ(proxy.SourceRow(proxy.ViewRow(row)), row);
        }
    }
}

TEST_F(DeviceListToolsTest, CopyGivesTheSelectedRowTabSeparated) {
    List({Appliance("NAS-1", Ip(10, 1, 0, 11), {{'C', 72}}, 1),
          Appliance("NAS\t2", Ip(10, 1, 0, 12), {}, 2)});
    // Nothing is selected yet, so there is no row to copy and the call says so.
    EXPECT_FALSE(tools->CopySelectedRow(false));
    // The tab inside the name comes out as a space, since it would otherwise push every later cell
    // one column on. Empty cells keep their tabs: fifteen tabs for sixteen cells, then a newline.
    const std::string row =
        "NAS 2\t10.1.0.12 (固定)\t\t\t\t情報なし\t\tWORK\tunknown "
        "os\t00-90-FE-00-00-02\t\t\t\t\t\t\n";
    // The model holds text made from the records, so a changed record shows only after the list is
    // built again.
    table[1].SetRawText(protocol::kWorkgroup, "WORK");
    List(table);
    SelectAppliance(1);
    // The keyboard copy goes first and must give the row without titles.
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), row);
    ASSERT_TRUE(tools->CopySelectedRow(true));
    const std::string withTitles = QApplication::clipboard()->text().toStdString();
    // rfind() from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(withTitles.rfind("サーバーアプライアンス名\tIPアドレス-1\t", 0), 0u) << withTitles;
    EXPECT_TRUE(withTitles.ends_with("\tDUVAVI\n" + row)) << withTitles;
}

TEST_F(DeviceListToolsTest, CsvHasEveryListedApplianceInTheOrderShownAndReadsBack) {
    // The comma and the quotes would split or end a field if they were written bare, so they test
    // the quoting in both directions.
    protocol::DeviceRecord comma = Appliance("Tokyo, 3F", Ip(10, 1, 0, 3), {{'C', 72}}, 3);
    comma.SetRawText(protocol::kWorkgroup, "say \"hi\"");
    // 東京 in code page 932.
    protocol::DeviceRecord japanese =
        Appliance("\x93\x8c\x8b\x9e", Ip(10, 1, 0, 2), {{'C', 5}, {'D', 6}}, 2);
    List({comma, japanese, Appliance("PLAIN", 0, {}, 1)});
    ClickHeader(kAddress1);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.csv"));
    // Answers the question for a path, so it must be set before the save asks.
    tools->SetPathQuestion([&] { return path; });
    tools->SaveListAsCsv();
    // Binary mode hands the reader the bytes as written, line ends included.
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const auto back = testing_support::ReadCsv(text.str());
    ASSERT_TRUE(back.ok) << text.str();
    // One record of titles and three appliances; fewer would make the indexes below run past the
    // end.
    ASSERT_EQ(back.records.size(), 4u);
    const RowCells titles = ColumnTitles();
    EXPECT_EQ(back.records[0], std::vector<std::string>(titles.begin(), titles.end()));
    const std::vector<RowCells> shown = tools->ShownCells();
    for (size_t r = 0; r < shown.size(); ++r) {
        // Record 0 holds the titles, so shown row r is record r + 1.
        EXPECT_EQ(back.records[r + 1], std::vector<std::string>(shown[r].begin(), shown[r].end()));
    }
    EXPECT_EQ(back.records[1][0], "PLAIN");
    // Fixed texts are compared as well, because a mistake shared by the file and ShownCells()
    // would pass the loop above. Leading blanks here and the trailing one after "D:6%" must
    // survive.
    EXPECT_EQ(back.records[1][1], "   -");
    EXPECT_EQ(back.records[2][0], "東京");
    EXPECT_EQ(back.records[2][6], "C:5% D:6% ");
    EXPECT_EQ(back.records[3][0], "Tokyo, 3F");
    EXPECT_EQ(back.records[3][7], "say \"hi\"");

    // A file that cannot be written is reported, not taken for saved.
    QString error;
    // The folder "missing" is never created, so the file cannot be opened.
    EXPECT_FALSE(tools->WriteCsv(folder.filePath(QStringLiteral("missing/list.csv")), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace norvane::app
