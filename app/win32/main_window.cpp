/*
 * Hosts the dialog and passes its input to the window's logic, `core`, which in turn works the
 * window through the interfaces handed to it in OnInitDialog. Messages go to the frame first, then
 * to the handlers here; some, such as a header click, are dealt with without reaching the logic.
 * Handlers can run before `core` exists, so they test for it. `destroyed` keeps the logic's
 * OnDestroy to one run at most, whichever way the window closes.
 */
#include "app/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <chrono>
#include <cstddef>
#include <cstring>

#include "app/control_ids.h"
#include "platform/win32/first_frame.h"
#include "platform/win32/wide_text.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::app {

namespace {

using platform::win32::Anchor;
using H = Anchor::Horizontal;
using V = Anchor::Vertical;

constexpr int kMainTemplate = 102;
// Handled once the dialog is shown: the start-up benchmark's mark.
constexpr UINT kShownMessage = WM_APP + 1;
constexpr size_t kShowCommandOffset = offsetof(WINDOWPLACEMENT, showCmd);
constexpr auto kBurstRedrawInterval = std::chrono::milliseconds(100);

std::vector<Anchor> Anchors() {
    return {{kCloseButton, H::Right, V::Bottom},   {kReSearchButton, H::Right, V::Bottom},
            {kSettingButton, H::Right, V::Bottom}, {kMountButton, H::Right, V::Bottom},
            {kConnectButton, H::Left, V::Bottom},  {kNasCallButton, H::Left, V::Bottom},
            {kDeviceList, H::Stretch, V::Stretch}, {kStatusLine, H::Stretch, V::Bottom}};
}

}  // namespace

MainWindow::MainWindow() : TemplateDialog(kMainTemplate, nullptr) {}

MainWindow::~MainWindow() {
    // The logic was handed this object and its members, so it goes while all of them are still
    // whole.
    core.reset();
}

void MainWindow::OnInitDialog() {
    const HWND window = Handle();
    list = std::make_unique<DeviceReportList>(Control(kDeviceList));
    listTools = std::make_unique<ListTools>(window, *list, *this, *this);
    // The template's headers do not sort; a click sorts, as on Linux.
    HWND listWindow = list->Handle();
    SetWindowLongPtrW(listWindow, GWL_STYLE,
                      GetWindowLongPtrW(listWindow, GWL_STYLE) & ~LONG_PTR{LVS_NOSORTHEADER});
    const auto header = reinterpret_cast<HWND>(SendMessageW(listWindow, LVM_GETHEADER, 0, 0));
    SetWindowLongPtrW(header, GWL_STYLE,
                      GetWindowLongPtrW(header, GWL_STYLE) | LONG_PTR{HDS_BUTTONS});
    frame = std::make_unique<platform::win32::DialogFrame>(window, Anchors());
    launcher = std::make_unique<platform::win32::Win32Launcher>(window);
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    AddAboutItem();
    // The logic comes last: it is given the list and the launcher, and the placement calls it can
    // make on this window use `frame`, so all of these must exist.
    core = std::make_unique<CKESTRILDlg>(platform::WindowToolkit{
        *this, *list, *this, *this, *this, *this, profile, *launcher, *this, *this});
    if (!core->OnInitDialog()) {
        // The browser check ended the program: nothing to store.
        destroyed = true;
        EndDialog(IDCANCEL);
        return;
    }
    // Posted, not sent, so that it is handled only after this handler has returned.
    PostMessageW(window, kShownMessage, 0, 0);
}

bool MainWindow::GetPlacement(std::vector<uint8_t>& placement) const {
    return frame->GetPlacement(placement);
}

bool MainWindow::SetPlacement(const std::vector<uint8_t>& placement) {
    // The show command sits at offset 8, so 12 bytes are the least that can be examined here; a
    // shorter value goes to the frame as it is.
    if (IsWindowVisible(Handle()) || placement.size() < kShowCommandOffset + sizeof(UINT)) {
        return frame->SetPlacement(placement);
    }
    UINT show = 0;
    std::memcpy(&show, placement.data() + kShowCommandOffset, sizeof show);
    if (show != SW_SHOWNORMAL) {
        return frame->SetPlacement(placement);
    }
    // Works on a copy in which only the show command changes, to SW_HIDE; the position and size
    // stay as stored.
    std::vector<uint8_t> hidden = placement;
    const UINT hide = SW_HIDE;
    std::memcpy(hidden.data() + kShowCommandOffset, &hide, sizeof hide);
    return frame->SetPlacement(hidden);
}

void MainWindow::CaptureLayout() {
    frame->CaptureLayout();
}

void MainWindow::ShowAbout() {
    frame->ShowAbout();
}

void MainWindow::AddAboutItem() {
    const std::string_view text = res::LoadString(res::kAboutItemText);
    // FALSE asks for the window's own copy of the system menu, which may be changed.
    HMENU menu = GetSystemMenu(Handle(), FALSE);
    if (text.empty() || menu == nullptr) {
        return;
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, CKESTRILDlg::kAboutCommand, platform::win32::Widen(text).c_str());
}

void MainWindow::OnCommand(int id, int code) {
    if (core == nullptr) {
        return;
    }
    // Enter and Escape also arrive as IDOK and IDCANCEL, so these two close the window whatever
    // the notification code.
    if (id == IDOK || id == IDCANCEL) {
        Close(id);
    } else if (code == BN_CLICKED) {
        core->OnCommand(id);
    }
}

void MainWindow::Close(int result) {
    if (!destroyed) {
        // Set before the call, so that an OnDestroy arriving during it does not run the logic's a
        // second time.
        destroyed = true;
        core->OnDestroy();
    }
    EndDialog(result);
}

void MainWindow::OnTimer(int timerId) {
    if (core != nullptr) {
        core->OnTimer(timerId);
    }
}

void MainWindow::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == kShownMessage) {
        if (platform::win32::MarkFirstFrame(Handle())) {
            Close(IDCANCEL);
        }
        return;
    }
    if (core != nullptr) {
        core->OnWindowMessage(message, wParam, lParam);
    }
}

void MainWindow::OnBurst(Burst burst) {
    if (list == nullptr) {
        return;
    }
    // A burst's rows are drawn a few times a second, not at every turn: a
    // whole list drawn each time would slow the burst down.
    const auto now = std::chrono::steady_clock::now();
    // Begin holds drawing back and End always lifts the hold. Other calls lift it only when 100 ms
    // have passed since the last time: with that at 0, a call at 60 ms changes nothing and one at
    // 130 ms lets the list draw.
    if (burst == Burst::Begin) {
        list->DeferRedraw(true);
    } else if (burst == Burst::End || now - listDrawn >= kBurstRedrawInterval) {
        list->DeferRedraw(false);
        listDrawn = now;
    }
}

// Finds the flag still clear when the window is destroyed without going through Close.
void MainWindow::OnDestroy() {
    if (core != nullptr && !destroyed) {
        destroyed = true;
        core->OnDestroy();
    }
}

bool MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (frame != nullptr && frame->HandleMessage(message, wParam, lParam, result)) {
        return true;
    }
    if (core == nullptr) {
        return false;
    }
    // The system uses the low four bits of this wParam itself, so they are masked off;
    // kAboutCommand can match only while its own low four bits are zero.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == CKESTRILDlg::kAboutCommand) {
        core->OnSysCommand(static_cast<unsigned>(wParam));
        result = 0;
        return true;
    }
    if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == list->Handle()) {
        // The signed macros matter on a screen left of the primary one: an x of -100 would read as
        // 65436 through LOWORD.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x == -1 && at.y == -1) {
            // From the keyboard: at the list's corner.
            at = POINT{0, 0};
            ClientToScreen(list->Handle(), &at);
        }
        listTools->ShowContextMenu(at.x, at.y);
        result = 0;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == kDeviceList) {
            OnListNotify(*header);
        }
    }
    return false;
}

void MainWindow::OnListNotify(const NMHDR& header) {
    list->FollowFocus(header);
    if (header.code == NM_DBLCLK) {
        // The handler acts on the selected row wherever the click lands.
        POINT cursor{};
        GetCursorPos(&cursor);
        core->OnDblclkDeviceList(cursor.x, cursor.y);
    } else if (header.code == LVN_COLUMNCLICK) {
        // NMHDR is the first member of the larger structures and the code tells which one was
        // sent, so each cast must stay behind its own test.
        list->SortBy(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
    } else if (header.code == LVN_KEYDOWN) {
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == 'C' &&
            GetKeyState(VK_CONTROL) < 0) {
            listTools->CopySelectedRow(false);
        }
    } else if (list->IsUserSelection(header)) {
        core->OnListSelectionChanged();
    }
}

}  // namespace norvane::app
