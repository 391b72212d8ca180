/*
 * Implements the fakes that need more than a line: a list that keeps its selection in step with
 * its rows, boxes and menus that log each showing and take the next queued answer, profile lookups
 * in maps, and a launcher that writes each start down as text. Nothing is drawn or started, so a
 * test sees the effects in the public fields.
 */
#include "tests/support/fake_toolkit.h"

#include <algorithm>

namespace norvane::testing_support {

// Only the ids entered here exist for the fake; each starts with the defaults of Control.
FakeControls FakeControls::MainWindow() {
    FakeControls fake;
    for (int id : {1, 1000, 1001, 1002, 1011, 1012, 1023, 1024}) {
        fake.controls[id] = {};
    }
    return fake;
}

// `row` must lie between 0 and the row count. The selection follows its row: with row 2 selected,
// an insertion at 1 or 2 makes it 3, and one at 3 leaves it. The value -1 is below every valid
// row, so no selection stays no selection.
void FakeList::InsertRow(int row, Cells cells) {
    rows.insert(rows.begin() + row, std::vector<std::string>(cells.begin(), cells.end()));
    if (selected >= row) {
        ++selected;
    }
}

// The row must exist. With row 2 selected, removing row 0 makes the selection 1, and removing row
// 2 itself clears it instead of passing it to a neighbour.
void FakeList::RemoveRow(int row) {
    rows.erase(rows.begin() + row);
    if (selected == row) {
        selected = -1;
    } else if (selected > row) {
        --selected;
    }
}

// The old rows are gone before `cellsOf` is first called, so it must not read them back from this
// list.
void FakeList::ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) {
    ++replaced;
    rows.clear();
    for (int row = 0; row < count; ++row) {
        const Cells cells = cellsOf(row);
        rows.emplace_back(cells.begin(), cells.end());
    }
    selected = -1;
}

void FakeList::DeleteAllRows() {
    rows.clear();
    selected = -1;
}

void FakeList::InsertColumn(int column, std::string_view, int, int width) {
    // The vector only grows, so columns may arrive in any order: inserting column 2 first gives
    // three widths, the first two 0.
    if (widths.size() <= static_cast<size_t>(column)) {
        widths.resize(static_cast<size_t>(column) + 1);
    }
    widths[static_cast<size_t>(column)] = width;
    order.push_back(column);
}

int FakeBoxes::ShowMessage(std::string_view text, std::string_view caption, unsigned type) {
    shown.push_back({std::string(text), std::string(caption), type});
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Only the low four bits choose the buttons. A flag above them, such as 0x20, is masked off
    // and does not hide a question.
    return (type & 0xF) == platform::kMbYesNo ? platform::kIdNo : platform::kIdOk;
}

int FakeMenu::ShowPopupMenu(int x, int y, const std::vector<platform::MenuItem>& items) {
    shown.push_back({x, y, items});
    // An item id of 0 stands for a menu closed without a choice.
    if (answers.empty()) {
        return 0;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::vector<uint8_t>> FakeProfile::GetBinary(const std::string& section,
                                                           const std::string& name) const {
    const auto it = binaries.find(section + "/" + name);
    return it == binaries.end() ? std::nullopt : std::optional(it->second);
}

std::optional<int> FakeProfile::GetInt(const std::string& section, const std::string& name) const {
    const auto it = ints.find(section + "/" + name);
    return it == ints.end() ? std::nullopt : std::optional(it->second);
}

bool FakeLauncher::OpenThroughDesktop(const std::string& url) {
    started.push_back("url " + url);
    return true;
}

bool FakeLauncher::StartProgram(const std::string& program,
                                const std::vector<std::string>& arguments) {
    // Arguments are joined with single spaces and no quoting: program "p" with "a" and "b" gives
    // "program p a b", the same line as one argument "a b".
    std::string line = "program " + program;
    for (const std::string& argument : arguments) {
        line += " " + argument;
    }
    started.push_back(line);
    return true;
}

void FakeLauncher::StartRemoteDesktop(const std::string& address) {
    started.push_back("rdp " + address);
}

void FakeLauncher::OpenShares(const std::string& address) {
    started.push_back("shares " + address);
}

void FakeLauncher::MapShare(const std::string& address) {
    started.push_back("map " + address);
}

}  // namespace norvane::testing_support
