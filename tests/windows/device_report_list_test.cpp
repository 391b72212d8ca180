// The main window's device list while sorted by a header: rows put and
// removed one at a time land where a full sort would show them.
#include "platform/win32/windows_api.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/list_sort.h"
#include "app/win32/device_report_list.h"

namespace norvane::app {
namespace {

constexpr int kNameColumn = 0;
constexpr int kAddressColumn = 1;

class SortedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        window = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, 400, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        list = std::make_unique<DeviceReportList>(window);
        for (int column = 0; column < kColumnCount; ++column) {
            list->InsertColumn(column, "c" + std::to_string(column), 0, 50);
        }
    }
    void TearDown() override {
        list.reset();
        DestroyWindow(window);
    }

    // Every view row's name and address, as the list shows them.
    std::vector<std::pair<std::string, std::string>> Shown() const {
        std::vector<std::pair<std::string, std::string>> shown;
        for (int view = 0; view < list->RowCount(); ++view) {
            shown.emplace_back(list->CellText(view, kNameColumn),
                               list->CellText(view, kAddressColumn));
        }
        return shown;
    }

    HWND window = nullptr;
    std::unique_ptr<DeviceReportList> list;
};

TEST_F(SortedListTest, RowsPutAndRemovedOneAtATimeLandWhereAFullSortShowsThem) {
    // The logic's rows, by which the expected view is sorted afresh.
    std::vector<std::pair<std::string, std::string>> rows;
    std::mt19937 random(7);
    const auto put = [&](int row, std::string name, std::string address) {
        const std::vector<std::string> cells = {name, address};
        list->InsertRow(row, cells);
        rows.insert(rows.begin() + row, {name, address});
    };
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        for (int i = 0; i < 60; ++i) {
            const int row = static_cast<int>(random() % (rows.size() + 1));
            // Few names, so that equal cells keep the logic's order.
            put(row, "NAS-" + std::to_string(random() % 5),
                "10.1.0." + std::to_string(random() % 250));
            if (i % 3 == 2) {
                const int gone = static_cast<int>(random() % rows.size());
                list->RemoveRow(gone);
                rows.erase(rows.begin() + gone);
            }
            if (i == 5) {
                // A click on the same header again sorts the other way.
                list->SortBy(kNameColumn);
            }
            if (i < 5) {
                continue;
            }
            std::vector<std::pair<std::string, std::string>> expected = rows;
            std::ranges::stable_sort(expected, [&](const auto& a, const auto& b) {
                const int compared = CompareCells(kNameColumn, a.first, b.first);
                return descending ? compared > 0 : compared < 0;
            });
            ASSERT_EQ(Shown(), expected) << "after step " << i;
        }
        list->DeleteAllRows();
        rows.clear();
    }
}

TEST_F(SortedListTest, TheSelectionStaysWithItsRowWhileOthersComeAndGo) {
    const std::vector<std::string> names = {"NAS-3", "NAS-1", "NAS-2"};
    for (size_t row = 0; row < names.size(); ++row) {
        list->InsertRow(static_cast<int>(row), std::vector<std::string>{names[row]});
    }
    list->SortBy(kNameColumn);
    list->SelectRow(2);  // NAS-2, shown second
    list->InsertRow(0, std::vector<std::string>{"NAS-0"});
    EXPECT_EQ(list->SelectedRow(), 3);
    list->RemoveRow(2);  // NAS-1
    EXPECT_EQ(list->SelectedRow(), 2);
    ASSERT_TRUE(list->SelectedCells().has_value());
    EXPECT_EQ((*list->SelectedCells())[kNameColumn], "NAS-2");
    list->RemoveRow(2);
    EXPECT_EQ(list->SelectedRow(), -1);
    EXPECT_EQ(list->RowCount(), 2);
}

}  // namespace
}  // namespace norvane::app
