// The Win32 layer with real windows: the templates as the dialogs show
// them, the report list, the dialogs' messages, timers, socket readiness,
// message boxes and menus, the address dialog's control and the main
// window's frame. Needs a display (scripts/wine-gui).
#include "platform/win32/windows_api.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/dialog_frame.h"
#include "platform/win32/ip_address_ctrl.h"
#include "platform/win32/report_list.h"
#include "platform/win32/template_dialog.h"
#include "res/ui_language.h"

namespace norvane::platform::win32 {
namespace {

// The dialog's private signal to start its body. WM_USER is 1024, so this is 1074, clear of the
// two messages below; OnWindowMessage consumes it, and a test that posted the same number would
// start the body again.
constexpr UINT kRunBody = WM_USER + 50;
constexpr uint32_t kDevicesChanged = 1124;
constexpr uint32_t kSocketReady = 1125;

// Handles the window system's messages until `done` holds; false after
// `seconds` (a wide margin: nothing here should take more than a moment).
bool PumpUntil(const std::function<bool()>& done, int seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        // The condition is tested before the time, so one that has come true counts even when the
        // deadline is past.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MSG message;
        // A null window takes the messages of every window of this thread. The queue is emptied
        // before `done` is asked again, so more than one message may have been handled by then.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Wakes for new input or after 10 ms, so that conditions no message announces, such as a
        // change of pixels, are asked again as well.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// One message as OnWindowMessage got it; lParam stays signed, so a posted -9 can be compared as
// -9.
struct Received {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A dialog of a template that runs `body` once it is shown, then closes.
class ScriptedDialog : public TemplateDialog {
public:
    using Body = std::function<void(ScriptedDialog&)>;
    ScriptedDialog(int templateId, Body body)
        : TemplateDialog(templateId, nullptr), body(std::move(body)) {}

    // What arrived, oldest first, without kRunBody. Tests clear it between steps and then look at
    // the first entry.
    std::vector<Received> received;
    std::vector<int> ticks;
    std::function<void(int)> onTimer;
    std::function<void(const Received&)> onMessage;
    std::function<void(const NMHDR&)> onNotify;
    // Null until a test makes one; from then on OnMessage offers it each message. It belongs to
    // the dialog object and so outlives the modal loop.
    std::unique_ptr<DialogFrame> frame;
    bool ran = false;

protected:
    // Posted, not called: the body then runs from the modal loop, after the dialog's
    // initialisation has returned.
    void OnInitDialog() override { PostMessageW(Handle(), kRunBody, 0, 0); }
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        if (message == kRunBody) {
            // The modal loop would show it once idle; the body's own loops
            // keep it from being idle.
            ShowWindow(Handle(), SW_SHOW);
            UpdateWindow(Handle());
            body(*this);
            ran = true;
            // A failed ASSERT in the body returns from the body alone, so this line is still
            // reached and the dialog closes instead of hanging the test.
            EndDialog(IDOK);
            return;
        }
        received.push_back({message, wParam, lParam});
        if (onMessage) {
            // The callback gets a reference into `received`. It must not clear or extend the
            // vector while it still reads its argument.
            onMessage(received.back());
        }
    }
    void OnTimer(int timerId) override {
        ticks.push_back(timerId);
        if (onTimer) {
            onTimer(timerId);
        }
    }
    void OnCommand(int id, int code) override {
        // A dialog closed by Escape ends with IDCANCEL, which RunDialog reports as a failure. The
        // default button's IDOK is not acted on, so it cannot pass for a finished body.
        if (id == IDCANCEL && code == BN_CLICKED) {
            EndDialog(IDCANCEL);
        }
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // Only looks on: the notification still goes to the frame and, if that does not handle it,
        // on to the usual processing.
        if (message == WM_NOTIFY && onNotify) {
            onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        }
        return frame != nullptr && frame->HandleMessage(message, wParam, lParam, result);
    }

private:
    Body body;
};

// Shows the dialog of `templateId` and runs `body` in it.
void RunDialog(int templateId, ScriptedDialog::Body body) {
    // The dialog object lives on this stack frame. DoModal returns only after the body has ended
    // or the dialog was cancelled, so a body may capture the test's locals by reference.
    ScriptedDialog dialog(templateId, std::move(body));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.ran);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // From a null window means from screen coordinates; the rectangle is passed as its two corner
    // points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT DialogUnits(HWND dialog, RECT units) {
    // Dialog units depend on the dialog's font, so the expected pixels are worked out from the
    // live dialog and not written down.
    MapDialogRect(dialog, &units);
    return units;
}

struct Placed {
    int id;
    const wchar_t* className;
    // Corners, as MapDialogRect takes them: 312, 160, 364, 177 is a button 52 units wide and 17
    // high.
    RECT units;  // x, y, x + width, y + height
    const char* text;
};

// The main window's template: its controls, where they are and what they
// say, in the user's language.
TEST(Win32WindowTest, TheMainTemplateShowsItsControlsWhereItsTableSays) {
    // The order of the rows matters: each control must directly follow the one of the row before
    // in the window order, so a row in another place fails even with the right position and text.
    const Placed controls[] = {
        {1, L"Button", {312, 160, 364, 177}, "閉じる(&X)"},
        {1000, L"SysListView32", {5, 3, 364, 138}, ""},
        {1001, L"Button", {244, 160, 299, 177}, "再検索(&R)"},
        {1011, L"Button", {184, 160, 239, 177}, "設定(&S)"},
        {1024, L"Button", {124, 160, 179, 177}, "マウント(&M)"},
        {1023, L"Button", {64, 160, 119, 177}, "接続(&C)"},
        {1012, L"Button", {4, 160, 59, 177}, "ナスコール(&N)"},
        {1002, L"Static", {5, 144, 364, 155}, ""},
    };
    ASSERT_TRUE(res::UseUiLanguage("ja"));
    RunDialog(102, [&](ScriptedDialog& d) {
        HWND previous = nullptr;
        for (const Placed& c : controls) {
            HWND control = d.Control(c.id);
            ASSERT_NE(control, nullptr) << c.id;
            EXPECT_EQ(ClassOf(control), c.className) << c.id;
            const RECT expected = DialogUnits(d.Handle(), c.units);
            const RECT shown = ClientRectOf(d.Handle(), control);
            EXPECT_TRUE(EqualRect(&expected, &shown)) << c.id;
            EXPECT_EQ(d.ControlText(c.id), c.text) << c.id;
            // In tab order.
            if (previous != nullptr) {
                EXPECT_EQ(GetWindow(previous, GW_HWNDNEXT), control) << c.id;
            }
            previous = control;
        }
        const auto listStyle = GetWindowLongW(d.Control(1000), GWL_STYLE);
        for (const LONG style : {LVS_REPORT, LVS_SINGLESEL, LVS_SHOWSELALWAYS, LVS_NOSORTHEADER}) {
            EXPECT_EQ(listStyle & style, style);
        }
        EXPECT_TRUE(GetWindowLongW(d.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
        EXPECT_TRUE(GetWindowLongW(d.Handle(), GWL_STYLE) & WS_THICKFRAME);
        EXPECT_TRUE(GetWindowLongW(d.Control(1), GWL_STYLE) & BS_DEFPUSHBUTTON);
        // The dialog manager's own messages stay its own: Enter means button 1.
        EXPECT_EQ(SendMessageW(d.Handle(), DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        EXPECT_TRUE(GetWindowLongW(d.Control(1002), GWL_STYLE) & SS_SUNKEN);
        // The helpers on a control that does not exist do nothing.
        d.SetControlText(4242, "x");
        // Neither call may fail on the missing control; the two reads that follow answer with an
        // empty text and with disabled.
        d.EnableControl(4242, false);
        EXPECT_EQ(d.ControlText(4242), "");
        EXPECT_FALSE(d.IsControlEnabled(4242));
        d.EnableControl(1011, false);
        EXPECT_FALSE(d.IsControlEnabled(1011));
        d.SetControlText(1002, "検索しています・・・");
        EXPECT_EQ(d.ControlText(1002), "検索しています・・・");
        d.SetTitle("Norvane");
        EXPECT_EQ(d.Title(), "Norvane");
    });
}

TEST(Win32WindowTest, TemplateCaptionsAreShownInTheUsersLanguage) {
    ASSERT_TRUE(res::UseUiLanguage("en"));
    std::string close, title, group;
    RunDialog(102, [&](ScriptedDialog& d) { close = d.ControlText(1); });
    RunDialog(129, [&](ScriptedDialog& d) {
        title = d.Title();
        group = d.ControlText(1005);
    });
    // The chosen language stays in force after a test, so Japanese is set again here; the captions
    // were copied out of the dialogs before.
    ASSERT_TRUE(res::UseUiLanguage("ja"));
    EXPECT_EQ(close, "E&xit");
    EXPECT_EQ(title, "IP Address Settings");
    EXPECT_EQ(group, "IP address");
}

TEST(Win32WindowTest, TheReportListKeepsRowsColumnsAndSelection) {
    RunDialog(102, [](ScriptedDialog& d) {
        ReportList list(d.Control(1000));
        const DWORD extended =
            static_cast<DWORD>(SendMessageW(list.Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        EXPECT_EQ(extended & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP),
                  static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP));
        EXPECT_GT(list.ClientWidth(), 500);
        for (int c = 0; c < 16; ++c) {
            // The widths grow by 10 a column: column 0 has width 0 and column 15 has 150. Column
            // 16 does not exist and reads as 0 too.
            list.InsertColumn(c, "列" + std::to_string(c), c == 13 ? 2 : 0, 10 * c);
        }
        EXPECT_EQ(list.ColumnCount(), 16);
        EXPECT_EQ(list.ColumnWidth(0), 0);
        EXPECT_EQ(list.ColumnWidth(15), 150);
        EXPECT_EQ(list.ColumnWidth(16), 0);

        std::vector<int> order(16);
        for (int i = 0; i < 16; ++i) {
            order[static_cast<size_t>(i)] = i;
        }
        EXPECT_EQ(list.ColumnOrder(), order);
        // The vector holds the column shown at each place, so it now begins 2, 1, 0 and goes on
        // with 3.
        std::swap(order[0], order[2]);
        list.SetColumnOrder(order);
        EXPECT_EQ(list.ColumnOrder(), order);
        // Not every column once: ignored.
        list.SetColumnOrder({1, 1, 0});
        list.SetColumnOrder({0, 1, 2});
        EXPECT_EQ(list.ColumnOrder(), order);

        // Rows may have fewer cells than there are columns; the rest stay empty. The leading
        // blanks of "   -" are part of the text, and the full-width letters show that names beyond
        // ASCII survive.
        const std::vector<std::vector<std::string>> rows = {
            {"NAS-1", "10.1.0.11 (DHCP)", "", "   -"},
            {"ＮＡＳ－２", "10.1.0.12 (固定)"},
            {"NAS-3"},
        };
        list.ReplaceRows(
            3, [&](int row) { return ListControl::Cells(rows[static_cast<size_t>(row)]); });
        ASSERT_EQ(list.RowCount(), 3);
        EXPECT_EQ(list.CellText(0, 1), "10.1.0.11 (DHCP)");
        EXPECT_EQ(list.CellText(0, 2), "");
        EXPECT_EQ(list.CellText(0, 3), "   -");
        EXPECT_EQ(list.CellText(1, 0), "ＮＡＳ－２");
        EXPECT_EQ(list.CellText(1, 1), "10.1.0.12 (固定)");
        EXPECT_EQ(list.SelectedRow(), -1);

        // Selecting from the program also moves the keyboard focus into the list.
        list.SelectRow(2);
        EXPECT_EQ(list.SelectedRow(), 2);
        EXPECT_EQ(GetFocus(), list.Handle());
        const std::vector<std::string> inserted = {"NAS-0"};
        // The new row pushes the selected one from 2 to 3, and the selection goes with it.
        // Removing row 3 then leaves nothing selected: no neighbour takes over.
        list.InsertRow(0, inserted);
        EXPECT_EQ(list.CellText(0, 0), "NAS-0");
        EXPECT_EQ(list.SelectedRow(), 3);
        list.RemoveRow(3);
        EXPECT_EQ(list.SelectedRow(), -1);
        EXPECT_EQ(list.RowCount(), 3);
        // The user's choice of a row is told apart from the program's.
        int userSelections = 0;
        // Set only now, so the selections made above are not counted.
        d.onNotify = [&](const NMHDR& n) { userSelections += list.IsUserSelection(n) ? 1 : 0; };
        list.SelectRow(1);
        EXPECT_EQ(userSelections, 0);
        LVITEMW chosen{};
        chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
        chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Goes straight to the control, past ReportList, which therefore cannot take the change
        // for its own; a click looks the same to it. Row 1 loses its selection in the same step,
        // yet the count must rise by one only.
        SendMessageW(list.Handle(), LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&chosen));
        EXPECT_EQ(userSelections, 1);
        EXPECT_EQ(list.SelectedRow(), 2);
        // Row 2 is still selected here. Its going away with the rows must not count as a choice of
        // the user.
        list.DeleteAllRows();
        EXPECT_EQ(userSelections, 1);
        // The callback refers to `list` and the counter, which end with this body while the dialog
        // has still to close.
        d.onNotify = nullptr;
        EXPECT_EQ(list.RowCount(), 0);
        EXPECT_EQ(list.SelectedRow(), -1);
    });
}

// Opens a loopback datagram socket the dialog watches; SendOne sends it one.
struct WatchedSocket {
    // A constructor cannot use ASSERT, so the steps leave their results in flags that the tests
    // check before they go on.
    explicit WatchedSocket(ScriptedDialog& d) : dialog(d) {
        WSADATA data;
        started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        // The member `socket` hides the function of that name, hence the leading colons.
        socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0, so the system picks a free one. getsockname then writes it into
        // `address`, which makes that the socket's own address: SendOne sends to the socket
        // itself.
        bound = bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        int length = sizeof address;
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
        watched = dialog.WatchSocket(Fd(), kSocketReady);
    }
    ~WatchedSocket() {
        // Let go before it is closed, since the system may give the same number to another socket.
        // A test may have let go of it already, so a second UnwatchSocket has to be harmless.
        dialog.UnwatchSocket(Fd());
        closesocket(socket);
        if (started) {
            WSACleanup();
        }
    }
    int Fd() const { return static_cast<int>(socket); }
    void SendOne() {
        sendto(socket, "x", 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }

    ScriptedDialog& dialog;
    bool started = false;
    bool bound = false;
    bool watched = false;
    SOCKET socket = INVALID_SOCKET;
    sockaddr_in address{};
};

TEST(Win32WindowTest, PostedMessagesTimersAndSocketsReachTheDialog) {
    RunDialog(102, [](ScriptedDialog& d) {
        EXPECT_TRUE(d.PostMessage(kDevicesChanged, 7, -9));
        ASSERT_TRUE(PumpUntil([&] { return !d.received.empty(); }));
        // The message's number and both values must come through unchanged, the negative one
        // included.
        EXPECT_EQ(d.received[0].message, kDevicesChanged);
        EXPECT_EQ(d.received[0].wParam, 7u);
        EXPECT_EQ(d.received[0].lParam, -9);
        d.received.clear();

        const int timer = d.StartTimer(20);
        ASSERT_NE(timer, 0);
        // Two ticks, because one would not tell a repeating timer from one that fires once.
        ASSERT_TRUE(PumpUntil([&] { return d.ticks.size() >= 2; }));
        EXPECT_EQ(d.ticks[0], timer);
        d.StopTimer(timer);
        d.ticks.clear();
        Sleep(100);
        PumpUntil([] { return false; }, 0);
        EXPECT_TRUE(d.ticks.empty());

        WatchedSocket s(d);
        ASSERT_TRUE(s.started);
        ASSERT_TRUE(s.bound);
        ASSERT_TRUE(s.watched);
        const SOCKET socket = s.socket;
        const int fd = s.Fd();
        s.SendOne();
        s.SendOne();
        // Once per datagram read: the second is reported after the first is.
        for (int datagram = 0; datagram < 2; ++datagram) {
            ASSERT_TRUE(PumpUntil([&] { return !d.received.empty(); })) << datagram;
            EXPECT_EQ(d.received[0].message, kSocketReady);
            EXPECT_EQ(d.received[0].wParam, static_cast<uintptr_t>(socket));
            char byte = 0;
            // Each datagram is one byte, so this takes exactly one of the two and leaves the other
            // waiting.
            EXPECT_EQ(recv(socket, &byte, 1, 0), 1);
            // The next report waits in the message queue until the next pump, so clearing here
            // forgets only the one just checked.
            d.received.clear();
        }
        // A readiness already queued when the socket is let go is dropped.
        s.SendOne();
        MSG queued;
        ASSERT_TRUE(PumpUntil([&] {
            // PM_NOREMOVE looks at the message without taking it, so it is still queued when the
            // socket is let go below.
            return PeekMessageW(&queued, d.Handle(), kSocketReady, kSocketReady, PM_NOREMOVE) != 0;
        }));
        d.UnwatchSocket(fd);
        Sleep(50);
        PumpUntil([] { return false; }, 0);
        EXPECT_TRUE(d.received.empty());
    });
}

TEST(Win32WindowTest, ALongRunOfSocketMessagesLetsRepaintsIn) {
    RunDialog(102, [](ScriptedDialog& d) {
        WatchedSocket s(d);
        ASSERT_TRUE(s.started);
        ASSERT_TRUE(s.watched);
        // A receiver that hands a backlog on: each socket message posts the
        // next, as long as the status line waits for its repaint.
        HWND status = d.Control(1002);
        d.SetControlText(1002, "検索しています・・・");
        int handed = 0;
        bool painted = false;
        d.onMessage = [&](const Received& r) {
            // The test's own messages carry wParam 0; a report of the watched socket carries the
            // socket there.
            if (r.message != kSocketReady || r.wParam != 0) {
                return;
            }
            ++handed;
            Sleep(1);
            // The first message settles any repaint still due and then asks for a fresh one. From
            // the second on, an empty update region means that this repaint has happened between
            // two messages. Windows makes WM_PAINT only when no posted message waits, so an
            // unbroken chain like this one would hold it off.
            if (handed == 1) {
                UpdateWindow(status);
                InvalidateRect(status, nullptr, TRUE);
            } else {
                painted = GetUpdateRect(status, nullptr, FALSE) == FALSE;
            }
            // The limit ends the chain if no repaint ever comes, so the test fails with the count
            // reached and does not run on.
            if (!painted && handed < 3000) {
                d.PostMessage(kSocketReady, 0, 0);
            }
        };
        d.PostMessage(kSocketReady, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return painted || handed >= 3000; }, 60));
        EXPECT_TRUE(painted) << handed;
        EXPECT_GT(handed, 1);
    });
}

// What a control shows on the screen now, pixel by pixel.
std::vector<uint32_t> Picture(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits a pixel the rows need no padding, so
    // the picture is width times height values in one run.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Copied from the screen and not from the window, so the control has to be visible; anything
    // lying over it would be in the picture.
    BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
    const auto* first = static_cast<const uint32_t*>(bits);
    // The pixels belong to the bitmap and have to be copied before it is deleted.
    std::vector<uint32_t> pixels(first, first + width * height);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST(Win32WindowTest, AHeldSocketIsReportedAgainOnceReleased) {
    RunDialog(102, [](ScriptedDialog& d) {
        WatchedSocket s(d);
        ASSERT_TRUE(s.watched);
        // The hold comes before the datagrams; otherwise the first could be reported at once.
        d.HoldReadiness(s.Fd(), true);
        s.SendOne();
        s.SendOne();
        Sleep(100);
        PumpUntil([] { return false; }, 0);
        EXPECT_TRUE(d.received.empty());
        // Released with datagrams waiting: reported, as when they came.
        d.HoldReadiness(s.Fd(), false);
        // Nothing is sent after the release, so this report can only stem from the datagrams that
        // came during the hold.
        ASSERT_TRUE(PumpUntil([&] { return !d.received.empty(); }));
        EXPECT_EQ(d.received[0].message, kSocketReady);
        EXPECT_EQ(d.received[0].wParam, static_cast<uintptr_t>(s.socket));
    });
}

TEST(Win32WindowTest, WhatASocketMessagesHandlerPostsFollowsItAtOnce) {
    RunDialog(102, [](ScriptedDialog& d) {
        WatchedSocket s(d);
        ASSERT_TRUE(s.watched);
        // Each socket message posts a change and, twice, itself again.
        int handled = 0;
        d.onMessage = [&](const Received& r) {
            if (r.message == kSocketReady && r.wParam == 0) {
                // The number tells the three changes apart. Each change is posted before the next
                // socket message, and the expected list holds them to that order.
                d.PostMessage(kDevicesChanged, static_cast<uintptr_t>(++handled), 0);
                if (handled < 3) {
                    d.PostMessage(kSocketReady, 0, 0);
                }
            }
        };
        d.PostMessage(kSocketReady, 0, 0);
        // Three rounds of one socket message and one change make six. No datagram is sent, so
        // every entry comes from the posts above.
        ASSERT_TRUE(PumpUntil([&] { return d.received.size() >= 6; }));
        std::vector<std::pair<uint32_t, uintptr_t>> seen;
        for (const Received& r : d.received) {
            seen.emplace_back(r.message, r.wParam);
        }
        const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
            {kSocketReady, 0},    {kDevicesChanged, 1}, {kSocketReady, 0},
            {kDevicesChanged, 2}, {kSocketReady, 0},    {kDevicesChanged, 3}};
        EXPECT_EQ(seen, expected);
    });
}

TEST(Win32WindowTest, TheReportListTakesTheFocusBackAndDrawsDeferredRowsOnce) {
    RunDialog(102, [](ScriptedDialog& d) {
        ReportList list(d.Control(1000));
        // The list learns of focus changes only from the dialog's notifications, so they have to
        // be handed on to it.
        d.onNotify = [&](const NMHDR& n) { list.FollowFocus(n); };
        list.InsertColumn(0, "名前", 0, 200);
        list.InsertRow(0, std::vector<std::string>{"NAS-1"});
        list.SelectRow(0);
        EXPECT_EQ(GetFocus(), list.Handle());
        // The focus went elsewhere since: selecting takes it back.
        SetFocus(d.Control(1001));
        // Row 0 is selected already, so the selection does not change here; the focus must come
        // back all the same.
        list.SelectRow(0);
        EXPECT_EQ(GetFocus(), list.Handle());

        // Waits until the list has no repaint due, or the picture below could be of a list not yet
        // fully drawn.
        ASSERT_TRUE(PumpUntil([&] { return GetUpdateRect(list.Handle(), nullptr, FALSE) == 0; }));
        const std::vector<uint32_t> before = Picture(list.Handle());
        list.DeferRedraw(true);
        list.InsertRow(0, std::vector<std::string>{"ＮＡＳ－０"});
        Sleep(50);
        PumpUntil([] { return false; }, 0);
        // The row is in the list by now, but the screen must not show it before the redraw is
        // released.
        EXPECT_EQ(Picture(list.Handle()), before);
        list.DeferRedraw(false);
        EXPECT_TRUE(PumpUntil([&] { return Picture(list.Handle()) != before; }));
        EXPECT_EQ(list.CellText(0, 0), "ＮＡＳ－０");
        d.onNotify = nullptr;
    });
}

TEST(Win32WindowTest, TheSearchDialogPlaysItsClipAndFillsItsBar) {
    RunDialog(130, [](ScriptedDialog& d) {
        HWND animation = d.Control(1019);
        ASSERT_NE(animation, nullptr);
        // Taken before the clip starts, as the picture of the control with nothing playing.
        const std::vector<uint32_t> empty = Picture(animation);
        d.PlayAnimation(1019, true);
        // The clip shows, and moves on.
        ASSERT_TRUE(PumpUntil([&] { return Picture(animation) != empty; }));
        const std::vector<uint32_t> shown = Picture(animation);
        // A second change is needed: a clip stuck on its first frame would pass the check before.
        EXPECT_TRUE(PumpUntil([&] { return Picture(animation) != shown; }));
        d.PlayAnimation(1019, false);

        d.SetProgress(1014, 40);
        EXPECT_EQ(SendMessageW(d.Control(1014), PBM_GETPOS, 0, 0), 40);
        // With FALSE, PBM_GETRANGE returns the upper limit; at 100 a position of 40 reads as 40
        // percent.
        EXPECT_EQ(SendMessageW(d.Control(1014), PBM_GETRANGE, FALSE, 0), 100);
        // Not a progress bar: nothing happens.
        d.SetProgress(1015, 40);
        EXPECT_EQ(d.ControlText(1015), "0.0.0.0");
    });
}

// The window of the thread with `className` that is not `except`.
HWND ThreadWindow(const wchar_t* className, HWND except) {
    // The callback is a plain function pointer and cannot capture, so the question and its answer
    // travel through the LPARAM.
    struct Search {
        const wchar_t* className;
        HWND except;
        HWND found;
    } search{className, except, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            if (window != s->except && IsWindowVisible(window) && ClassOf(window) == s->className) {
                s->found = window;
                // FALSE stops the enumeration at the first match; without one `found` stays null.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(Win32WindowTest, MessageBoxesAndMenusAnswerWhatWasChosen) {
    RunDialog(102, [](ScriptedDialog& d) {
        std::wstring caption;
        // Answered from a timer of the dialog, which the box's own loop runs.
        d.onTimer = [&](int) {
            // Message boxes and dialogs share the window class #32770, so the dialog itself has to
            // be left out of the search.
            if (HWND box = ThreadWindow(L"#32770", d.Handle())) {
                wchar_t text[64] = L"";
                GetWindowTextW(box, text, 64);
                caption = text;
                // The same command as a press of the No button. It is posted, so this handler
                // returns before the box acts on it.
                PostMessageW(box, WM_COMMAND, IDNO, 0);
            }
        };
        // Started before the box opens: ShowMessage does not return until it is answered, so
        // nothing after that call could answer it.
        const int timer = d.StartTimer(50);
        EXPECT_EQ(d.ShowMessage("選択されたホストに仮のIPアドレスを設定しますか？", "Norvane",
                                MB_YESNO | MB_ICONEXCLAMATION),
                  IDNO);
        EXPECT_EQ(caption, L"Norvane");

        const std::vector<MenuItem> items = {
            {0, "", true}, {7, "Web UI で接続"}, {0, "", true}, {9, "リモートデスクトップで接続"}};
        int x = 0, y = 0;
        d.ControlOrigin(1011, x, y);
        EXPECT_NE(x, 0);
        // Dismissed: 0.
        d.onTimer = [&](int) { EndMenu(); };
        EXPECT_EQ(d.ShowPopupMenu(x, y, items), 0);
        // Chosen by keyboard: the second command.
        bool sent = false;
        d.onTimer = [&](int) {
            // #32768 is the class of menu windows. The keys wait until the menu is visible, and
            // `sent` keeps later ticks from sending them again.
            if (!sent && ThreadWindow(L"#32768", nullptr) != nullptr) {
                sent = true;
                for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
                    // While a menu is open its own loop takes the thread's keyboard messages, so
                    // they reach it although they are posted to the dialog. The first Down lands
                    // on 7 and the second on 9, past the entry without a command.
                    PostMessageW(d.Handle(), WM_KEYDOWN, key, 0);
                }
            }
        };
        EXPECT_EQ(d.ShowPopupMenu(x, y, items), 9);
        d.StopTimer(timer);
    });
}

// The IP address dialog's logic as far as the toolkit is concerned.
class AddressLogic : public DialogLogic {
public:
    void OnInitDialog(const DialogToolkit& toolkit) override {
        // Kept for OnWindowMessage, so the controls have to stay valid until the dialog ends.
        controls = &toolkit.controls;
        // The first field is the highest byte: 0xFFFFFF00 is 255.255.255.0.
        controls->SetAddress(1009, 0xFFFFFF00);
        controls->SetAddress(1007, 0xC0A80101);
        controls->SetCheck(1004, true);
        controls->EnableControl(1003, true);
        // The checks wait for this message, so they run after the initialisation, when the focus
        // can be moved and the dialog be ended.
        toolkit.target.PostMessage(1124, 1, 0);
    }
    void OnCommand(int id) override { commands.push_back(id); }
    void OnWindowMessage(uint32_t message, uintptr_t, intptr_t) override {
        if (message != 1124) {
            return;
        }
        uint32_t value = 0;
        // The result is the number of fields that are filled in, 4 for a complete address.
        filled = controls->GetAddress(1007, value);
        address = value;
        controls->GetAddress(1009, mask);
        // Both buttons are read: 1004 must be set and 1003 must not be.
        checked = controls->IsChecked(1004) && !controls->IsChecked(1003);
        enabled = controls->IsControlEnabled(1003);
        // The focus into the address control: the caret goes to its last
        // field, the rightmost of its four.
        controls->FocusControl(1009);
        controls->FocusControl(1007);
        HWND focus = GetFocus();
        HWND rightmost = nullptr;
        RECT best{};
        // The focus is on a field, a child window of the address control. The loop goes through
        // all the fields and picks the rightmost by position, not relying on their order as
        // windows.
        for (HWND field = GetWindow(GetParent(focus), GW_CHILD); field != nullptr;
             field = GetWindow(field, GW_HWNDNEXT)) {
            RECT rect{};
            GetWindowRect(field, &rect);
            if (rightmost == nullptr || rect.left > best.left) {
                rightmost = field;
                best = rect;
            }
        }
        // The parent's number is checked too, since the last field of the mask control would also
        // be a rightmost one.
        caretInLastField = focus == rightmost && GetDlgCtrlID(GetParent(focus)) == 1007;
        controls->EndDialog(IDOK);
    }
    void OnDestroy() override { destroyed = true; }

    DialogControls* controls = nullptr;
    std::vector<int> commands;
    // The starting values all differ from those the test expects, so logic that never ran cannot
    // pass.
    int filled = -1;
    uint32_t address = 0;
    uint32_t mask = 0;
    bool checked = false;
    bool enabled = false;
    bool caretInLastField = false;
    bool destroyed = false;
};

TEST(Win32WindowTest, TheAddressDialogRunsItsLogicOverTheSystemsAddressControl) {
    AddressLogic logic;
    int result = -1;
    // This second modal dialog runs inside the body of the first; the call returns once the logic
    // ends it.
    RunDialog(102, [&](ScriptedDialog& d) { result = d.DoModal(129, logic); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(logic.filled, 4);
    EXPECT_EQ(logic.address, 0xC0A80101u);
    EXPECT_EQ(logic.mask, 0xFFFFFF00u);
    EXPECT_TRUE(logic.checked);
    EXPECT_TRUE(logic.enabled);
    EXPECT_TRUE(logic.caretInLastField);
    EXPECT_TRUE(logic.destroyed);
}

TEST(Win32WindowTest, TheFrameKeepsAnchorsMinimumSizeAndPlacement) {
    using H = Anchor::Horizontal;
    using V = Anchor::Vertical;
    RunDialog(102, [](ScriptedDialog& d) {
        d.frame = std::make_unique<DialogFrame>(d.Handle(),
                                                std::vector<Anchor>{{1, H::Right, V::Bottom},
                                                                    {1012, H::Left, V::Bottom},
                                                                    {1000, H::Stretch, V::Stretch},
                                                                    {1002, H::Stretch, V::Bottom}});
        // Takes the present places and size as the starting point, so it has to come before the
        // window is resized.
        d.frame->CaptureLayout();
        RECT start{};
        GetWindowRect(d.Handle(), &start);
        const RECT close = ClientRectOf(d.Handle(), d.Control(1));
        const RECT call = ClientRectOf(d.Handle(), d.Control(1012));
        const RECT list = ClientRectOf(d.Handle(), d.Control(1000));
        const RECT status = ClientRectOf(d.Handle(), d.Control(1002));

        // SWP_NOMOVE makes the two zeros count for nothing. The size messages are sent within this
        // call, so the controls can be measured right after it.
        SetWindowPos(d.Handle(), nullptr, 0, 0, start.right - start.left + 100,
                     start.bottom - start.top + 50, SWP_NOMOVE | SWP_NOZORDER);
        RECT moved = ClientRectOf(d.Handle(), d.Control(1));
        EXPECT_EQ(moved.left, close.left + 100);
        EXPECT_EQ(moved.top, close.top + 50);
        EXPECT_EQ(moved.right - moved.left, close.right - close.left);
        // Anchored left and bottom: it goes down by 50 and does not move sideways.
        moved = ClientRectOf(d.Handle(), d.Control(1012));
        EXPECT_EQ(moved.left, call.left);
        EXPECT_EQ(moved.top, call.top + 50);
        // Stretched both ways: the upper left corner stays and the other one moves by 100 and 50.
        moved = ClientRectOf(d.Handle(), d.Control(1000));
        EXPECT_EQ(moved.left, list.left);
        EXPECT_EQ(moved.right, list.right + 100);
        EXPECT_EQ(moved.bottom, list.bottom + 50);
        moved = ClientRectOf(d.Handle(), d.Control(1002));
        EXPECT_EQ(moved.right, status.right + 100);
        EXPECT_EQ(moved.bottom - moved.top, status.bottom - status.top);

        // Never smaller than at start.
        MINMAXINFO limits{};
        SendMessageW(d.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        // The window is 100 by 50 larger by now, so a limit taken from its present size would fail
        // here.
        EXPECT_EQ(limits.ptMinTrackSize.x, start.right - start.left);
        EXPECT_EQ(limits.ptMinTrackSize.y, start.bottom - start.top);

        std::vector<uint8_t> placement;
        ASSERT_TRUE(d.frame->GetPlacement(placement));
        // The size of a WINDOWPLACEMENT, stored byte for byte. One byte less is refused, not read
        // in part.
        ASSERT_EQ(placement.size(), 44u);
        EXPECT_FALSE(d.frame->SetPlacement(std::vector<uint8_t>(43)));
        // Far off every screen, maximised: back on the screen, maximised.
        WINDOWPLACEMENT stored{};
        // Copied through a real structure, because a byte vector promises no such object to read
        // in place.
        std::memcpy(&stored, placement.data(), sizeof stored);
        stored.showCmd = SW_SHOWMAXIMIZED;
        OffsetRect(&stored.rcNormalPosition, 20000, 20000);
        std::memcpy(placement.data(), &stored, sizeof stored);
        ASSERT_TRUE(d.frame->SetPlacement(placement));
        EXPECT_TRUE(IsZoomed(d.Handle()));
        // While the window is maximised its normal rectangle does not show; restoring it reveals
        // where SetPlacement has put it.
        ShowWindow(d.Handle(), SW_RESTORE);
        RECT restored{};
        GetWindowRect(d.Handle(), &restored);
        const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        RECT inside{};
        EXPECT_TRUE(IntersectRect(&inside, &restored, &screen));
        // The part of the window that lies on the screen equals the whole window, so no edge
        // sticks out.
        EXPECT_TRUE(EqualRect(&inside, &restored));
    });
}

}  // namespace
}  // namespace norvane::platform::win32
