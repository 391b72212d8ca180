/*
 * Replaces the window system with plain objects, each implementing one platform interface and
 * exposing its state as public fields. The window logic calls them through the WindowToolkit that
 * FakeToolkit builds; a test sets fields and queues answers beforehand and reads the recorded
 * calls afterwards. Calls take effect at once on the caller's thread, and no timer tick, posted
 * message or socket event is delivered by itself.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/window_toolkit.h"

namespace norvane::testing_support {

// A toolkit without a window system, for the window logic's tests: every
// control, row, box, menu, timer and started program is a value the test
// reads and sets. Message boxes and menus answer from queues (a box without
// a queued answer says kIdOk, or kIdNo for a question; a menu is dismissed).
struct FakeControls : platform::DialogControls {
    // A new control is enabled, shown, unchecked and empty, whatever a real template would say.
    struct Control {
        std::string text;
        bool enabled = true;
        bool shown = true;
        bool checked = false;
        uint32_t address = 0;
        // What GetAddress returns beside the value: the number of address fields filled in. A test
        // lowers it to imitate a partly blank entry.
        int fields = 4;
        int progress = 0;
        bool playing = false;
    };
    std::map<int, Control> controls;
    std::string title;
    // Stays empty until EndDialog, which tells a dialog still open from one ended with 0.
    std::optional<int> endedWith;
    // The last id given focus, recorded even when no such control exists.
    int focused = 0;

    // The controls of the main window's template.
    static FakeControls MainWindow();

    // Like the other setters that go through At, this ignores an id the fake does not hold. A test
    // that expects a change must first have the control in `controls`.
    void EnableControl(int id, bool enable) override {
        At(id, [&](Control& c) { c.enabled = enable; });
    }
    // A missing control reads as disabled, though a new one is enabled by default.
    bool IsControlEnabled(int id) const override { return Has(id) && controls.at(id).enabled; }
    void ShowControl(int id, bool show) override {
        At(id, [&](Control& c) { c.shown = show; });
    }
    void SetControlText(int id, std::string_view text) override {
        At(id, [&](Control& c) { c.text = std::string(text); });
    }
    std::string ControlText(int id) const override { return Has(id) ? controls.at(id).text : ""; }
    void FocusControl(int id) override { focused = id; }
    // The two coordinates differ and depend on the id, so a swapped pair or a wrong control shows
    // up in a test: 1011 gives (1011, 1012), and a missing control gives (0, 0).
    void ControlOrigin(int id, int& x, int& y) const override {
        x = Has(id) ? id : 0;
        y = Has(id) ? id + 1 : 0;
    }
    void SetCheck(int id, bool checked) override {
        At(id, [&](Control& c) { c.checked = checked; });
    }
    bool IsChecked(int id) const override { return Has(id) && controls.at(id).checked; }
    void SetAddress(int id, uint32_t value) override {
        At(id, [&](Control& c) {
            c.address = value;
            // Writing an address fills all four fields, so an earlier partial count does not
            // survive it.
            c.fields = 4;
        });
    }
    int GetAddress(int id, uint32_t& value) const override {
        value = Has(id) ? controls.at(id).address : 0;
        return Has(id) ? controls.at(id).fields : 0;
    }
    // Only the control is noted; which of its fields was asked for is dropped.
    void SetAddressFieldFocus(int id, int) override { focused = id; }
    void SetProgress(int id, int percent) override {
        At(id, [&](Control& c) { c.progress = percent; });
    }
    void PlayAnimation(int id, bool play) override {
        At(id, [&](Control& c) { c.playing = play; });
    }
    void SetTitle(std::string_view text) override { title = std::string(text); }
    std::string Title() const override { return title; }
    void EndDialog(int result) override { endedWith = result; }

private:
    bool Has(int id) const { return controls.count(id) != 0; }
    template <typename F>
    void At(int id, F change) {
        // Without this check, operator[] would create the missing control, and later queries would
        // find it.
        if (Has(id)) {
            change(controls[id]);
        }
    }
};

struct FakeList : platform::ListControl {
    std::vector<std::vector<std::string>> rows;
    // Index into `rows`, or -1 for none. A test that edits `rows` directly must keep this in step
    // itself.
    int selected = -1;
    int clientWidth = 800;
    // Indexed by column number, whereas `order` holds column numbers in display order.
    std::vector<int> widths;
    std::vector<int> order;
    // ReplaceRows calls: the rebuilds of the whole list.
    int replaced = 0;

    void InsertRow(int row, Cells cells) override;
    void RemoveRow(int row) override;
    void ReplaceRows(int count, const std::function<Cells(int row)>& cellsOf) override;
    void DeleteAllRows() override;
    int RowCount() const override { return static_cast<int>(rows.size()); }
    // An index past the end clears the selection: with three rows, 3 gives -1. No notification
    // follows, so a test that needs the logic to react must call it itself.
    void SelectRow(int row) override { selected = row < RowCount() ? row : -1; }
    int SelectedRow() const override { return selected; }
    void InsertColumn(int column, std::string_view title, int alignment, int width) override;
    int ClientWidth() const override { return clientWidth; }
    // Throws std::out_of_range for a column beyond those inserted, so a wrong index fails the test
    // loudly.
    int ColumnWidth(int column) const override { return widths.at(static_cast<size_t>(column)); }
    std::vector<int> ColumnOrder() const override { return order; }
    void SetColumnOrder(const std::vector<int>& given) override { order = given; }
};

struct FakeBoxes : platform::MessageBoxes {
    struct Shown {
        std::string text;
        std::string caption;
        unsigned type;
    };
    std::vector<Shown> shown;
    // Taken from the front, one for each box. Once the queue is empty the default answers return,
    // so a test should also check `shown` for boxes it did not expect.
    std::deque<int> answers;

    int ShowMessage(std::string_view text, std::string_view caption, unsigned type) override;
};

struct FakeMenu : platform::PopupMenu {
    struct Shown {
        int x;
        int y;
        std::vector<platform::MenuItem> items;
    };
    // Each entry keeps its own copy of the items, so the menu can be checked after the call has
    // returned.
    std::vector<Shown> shown;
    std::deque<int> answers;

    int ShowPopupMenu(int x, int y, const std::vector<platform::MenuItem>& items) override;
};

struct FakeTimer : platform::TickTimer {
    // Timers started and not yet stopped; an empty set shows that the logic cleaned up after
    // itself.
    std::set<int> running;
    int next = 1;

    // Ids count up from 1 and are not reused, so a stale id cannot stop a later timer. The
    // interval is ignored: a test calls the logic's tick handler itself.
    int StartTimer(int) override {
        running.insert(next);
        return next++;
    }
    void StopTimer(int timerId) override { running.erase(timerId); }
};

struct FakeTarget : platform::MessageTarget {
    // Message numbers in posting order, without their parameters. They are not dispatched, so
    // whatever the logic would do on receipt waits for the test to call it.
    std::vector<uint32_t> posted;

    bool PostMessage(uint32_t message, uintptr_t, intptr_t) override {
        posted.push_back(message);
        return true;
    }
    // Reports success but watches nothing; arriving data has to be announced by the test.
    bool WatchSocket(int, uint32_t) override { return true; }
    void UnwatchSocket(int) override {}
};

struct FakeProfile : platform::ProfileStore {
    // Keyed by section, a slash and the name, so a value preset by a test needs the same form,
    // such as "section/name". Integers live in a map of their own: a number written under a key is
    // not found by GetBinary.
    std::map<std::string, std::vector<uint8_t>> binaries;
    std::map<std::string, int> ints;

    std::optional<std::vector<uint8_t>> GetBinary(const std::string& section,
                                                  const std::string& name) const override;
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<uint8_t>& value) override {
        binaries[section + "/" + name] = value;
    }
    std::optional<int> GetInt(const std::string& section, const std::string& name) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override {
        ints[section + "/" + name] = value;
    }
};

// Every start as one line: "url ...", "program ...", "rdp ...", "shares ...",
// "map ...".
struct FakeLauncher : platform::Launcher {
    std::vector<std::string> started;
    // The answer of IsDefaultBrowserFor for every argument. Set it to false to reach the logic's
    // other branch.
    bool defaultBrowser = true;

    bool OpenThroughDesktop(const std::string& url) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    void StartRemoteDesktop(const std::string& address) override;
    void OpenShares(const std::string& address) override;
    void MapShare(const std::string& address) override;
    bool IsDefaultBrowserFor(const std::string&) override { return defaultBrowser; }
    // Finds no browser and leaves the output string untouched.
    bool FindBrowser(std::string&) override { return false; }
    bool PathExists(const std::string&) override { return false; }
};

struct FakeFrame : platform::WindowFrame {
    std::vector<uint8_t> placement;
    int abouts = 0;

    // Succeeds even when no placement has been set; the caller then gets an empty vector.
    bool GetPlacement(std::vector<uint8_t>& out) const override {
        out = placement;
        return true;
    }
    bool SetPlacement(const std::vector<uint8_t>& given) override {
        placement = given;
        return true;
    }
    void CaptureLayout() override {}
    void ShowAbout() override { ++abouts; }
};

// Runs no dialog: notes its template and answers with `answer`, after
// `fill` has had the logic (to set what the user would have entered).
struct FakeDialogs : platform::DialogRunner {
    std::vector<int> templates;
    // Cancel by default, so a test has to choose another answer to have the dialog accepted.
    int answer = platform::kIdCancel;
    std::function<void(platform::DialogLogic&)> fill;

    int DoModal(int templateId, platform::DialogLogic& logic) override {
        templates.push_back(templateId);
        // The check is needed because calling an empty std::function throws. DoModal calls nothing
        // on the logic itself, so any initialisation the dialog needs is up to `fill`.
        if (fill) {
            fill(logic);
        }
        return answer;
    }
};

// All of them, for one main window.
struct FakeToolkit {
    // Starts with the main window's ids, unlike a plain FakeControls, which has none and would
    // ignore the setters.
    FakeControls controls = FakeControls::MainWindow();
    FakeList list;
    FakeBoxes boxes;
    FakeMenu menu;
    FakeTimer timer;
    FakeTarget target;
    FakeProfile profile;
    FakeLauncher launcher;
    FakeFrame frame;
    FakeDialogs dialogs;

    // The initialisers are positional, so their order must match the members of WindowToolkit.
    platform::WindowToolkit Toolkit() {
        return {controls, list, boxes, menu, timer, target, profile, launcher, frame, dialogs};
    }
};

}  // namespace norvane::testing_support
