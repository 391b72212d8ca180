#include "platform/win32/template_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "platform/win32/ip_address_ctrl.h"
#include "platform/win32/wide_text.h"
#include "res/string_table.h"

namespace norvane::platform::win32 {

namespace {

constexpr int kAddressTemplate = 129;
constexpr int kAddressControl = 1007;
constexpr int kAnimationClip = 132;
// Socket messages handed on in a row before input and repaints get a turn.
constexpr auto kDeliveryBudget = std::chrono::milliseconds(8);
constexpr int kTurnsPerBudget = 256;

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK TranslateCaption(HWND control, LPARAM) {
    const std::string text = Narrow(WindowText(control));
    if (!text.empty()) {
        const std::string_view translated = res::Translate("Dialog", text);
        if (translated != text) {
            SetWindowTextW(control, Widen(translated).c_str());
        }
    }
    return TRUE;
}

// From WM_USER on, but for the dialog manager's own (DM_GETDEFID ...): the
// messages of the window's logic.
bool IsLogicMessage(UINT message) {
    return message > DM_REPOSITION && message <= 0xBFFF;
}

bool IsOfClass(HWND window, const wchar_t* className) {
    wchar_t name[64] = L"";
    return window != nullptr && GetClassNameW(window, name, 64) > 0 &&
           _wcsicmp(name, className) == 0;
}

}  // namespace

TemplateDialog::TemplateDialog(int templateId, HWND owner) : templateId(templateId), owner(owner) {}

TemplateDialog::~TemplateDialog() = default;

int TemplateDialog::DoModal() {
    return static_cast<int>(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId),
                                            owner, &DialogProc, reinterpret_cast<LPARAM>(this)));
}

INT_PTR CALLBACK TemplateDialog::DialogProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TemplateDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window = window;
    }
    auto* self = reinterpret_cast<TemplateDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    return self == nullptr ? FALSE : self->Dispatch(message, wParam, lParam);
}

INT_PTR TemplateDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            windowThread = GetCurrentThreadId();
            ended = false;
            TranslateCaptions();
            for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if (IsOfClass(child, PROGRESS_CLASSW)) {
                    SendMessageW(child, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
                }
            }
            OnInitDialog();
            // The focus stays where the logic put it.
            return IsChild(window, GetFocus()) ? FALSE : TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            if (timers.contains(static_cast<int>(wParam))) {
                OnTimer(static_cast<int>(wParam));
            }
            return TRUE;
        case WM_DESTROY:
            for (const auto& [socket, watched] : sockets) {
                WSAAsyncSelect(static_cast<SOCKET>(socket), window, 0, 0);
            }
            sockets.clear();
            controls.clear();
            for (const int timer : timers) {
                KillTimer(window, static_cast<UINT_PTR>(timer));
            }
            timers.clear();
            OnDestroy();
            return FALSE;
        default:
            break;
    }
    if (IsLogicMessage(message)) {
        if (IsStaleReadiness(message, wParam, lParam)) {
            return TRUE;
        }
        if (readinessMessages.contains(message)) {
            DeliverSocketMessage(message, wParam, lParam);
        } else {
            OnWindowMessage(message, wParam, lParam);
        }
        return TRUE;
    }
    LRESULT result = 0;
    if (OnMessage(message, wParam, lParam, result)) {
        SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
        return TRUE;
    }
    return FALSE;
}

void TemplateDialog::KeepDeliveryBudget() {
    if (std::chrono::steady_clock::now() - deliveryStart < kDeliveryBudget) {
        return;
    }
    // Posted messages come before input and repaints: let them have their
    // turn here, as the window's own loop would when the queue is empty.
    OnBurst(Burst::Turn);
    MSG pending;
    for (int handled = 0;
         handled < kTurnsPerBudget &&
         PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT | PM_QS_PAINT);
         ++handled) {
        if (!IsDialogMessageW(window, &pending)) {
            TranslateMessage(&pending);
            DispatchMessageW(&pending);
        }
    }
    deliveryStart = std::chrono::steady_clock::now();
    OnBurst(Burst::Begin);
}

void TemplateDialog::DeliverSocketMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    bool more = false;
    OnBurst(Burst::Begin);
    do {
        KeepDeliveryBudget();
        if (!IsWatched(message)) {
            break;
        }
        handOn = false;
        const uint32_t outer = std::exchange(delivering, message);
        OnWindowMessage(message, wParam, lParam);
        delivering = outer;
        more = handOn;
        for (const Posted& posted : std::exchange(postedDuringDelivery, {})) {
            if (!ended) {
                OnWindowMessage(posted.message, posted.wParam, posted.lParam);
            }
        }
    } while (more && !ended);
    OnBurst(Burst::End);
}

bool TemplateDialog::IsWatched(uint32_t message) const {
    return std::ranges::any_of(sockets,
                               [message](const auto& watch) { return watch.second == message; });
}

void TemplateDialog::TranslateCaptions() {
    TranslateCaption(window, 0);
    EnumChildWindows(window, &TranslateCaption, 0);
}

bool TemplateDialog::IsStaleReadiness(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (WSAGETSELECTEVENT(lParam) != FD_READ || !readinessMessages.contains(message)) {
        return false;
    }
    const auto it = sockets.find(static_cast<uintptr_t>(wParam));
    return it == sockets.end() || it->second != message;
}

HWND TemplateDialog::Control(int id) const {
    if (window == nullptr) {
        return nullptr;
    }
    const auto known = controls.find(id);
    if (known != controls.end()) {
        return known->second;
    }
    HWND control = GetDlgItem(window, id);
    if (control != nullptr) {
        controls.emplace(id, control);
    }
    return control;
}

HWND TemplateDialog::ControlOfClass(int id, const wchar_t* className) const {
    HWND control = Control(id);
    return IsOfClass(control, className) ? control : nullptr;
}

void TemplateDialog::EnableControl(int id, bool enable) {
    if (HWND control = Control(id)) {
        EnableWindow(control, enable ? TRUE : FALSE);
    }
}

bool TemplateDialog::IsControlEnabled(int id) const {
    HWND control = Control(id);
    return control != nullptr && IsWindowEnabled(control);
}

void TemplateDialog::ShowControl(int id, bool show) {
    if (HWND control = Control(id)) {
        ShowWindow(control, show ? SW_SHOW : SW_HIDE);
    }
}

void TemplateDialog::SetControlText(int id, std::string_view text) {
    if (HWND control = Control(id)) {
        SetWindowTextW(control, Widen(text).c_str());
    }
}

std::string TemplateDialog::ControlText(int id) const {
    HWND control = Control(id);
    return control == nullptr ? std::string() : Narrow(WindowText(control));
}

void TemplateDialog::FocusControl(int id) {
    if (HWND control = Control(id)) {
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    }
}

void TemplateDialog::ControlOrigin(int id, int& x, int& y) const {
    RECT rect{};
    if (HWND control = Control(id); control != nullptr && GetWindowRect(control, &rect)) {
        x = rect.left;
        y = rect.top;
        return;
    }
    x = 0;
    y = 0;
}

void TemplateDialog::SetCheck(int id, bool checked) {
    if (HWND control = ControlOfClass(id, WC_BUTTONW)) {
        SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool TemplateDialog::IsChecked(int id) const {
    HWND control = ControlOfClass(id, WC_BUTTONW);
    return control != nullptr && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TemplateDialog::SetAddress(int id, uint32_t value) {
    if (HWND control = ControlOfClass(id, WC_IPADDRESSW)) {
        CIPAddressCtrl(control).SetAddress(value);
    }
}

int TemplateDialog::GetAddress(int id, uint32_t& value) const {
    value = 0;
    HWND control = ControlOfClass(id, WC_IPADDRESSW);
    return control == nullptr ? 0 : CIPAddressCtrl(control).GetAddress(value);
}

void TemplateDialog::SetAddressFieldFocus(int id, int field) {
    if (HWND control = ControlOfClass(id, WC_IPADDRESSW)) {
        CIPAddressCtrl(control).SetFieldFocus(field);
    }
}

void TemplateDialog::SetProgress(int id, int percent) {
    if (HWND control = ControlOfClass(id, PROGRESS_CLASSW)) {
        SendMessageW(control, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    }
}

void TemplateDialog::PlayAnimation(int id, bool play) {
    HWND control = ControlOfClass(id, ANIMATE_CLASSW);
    if (control == nullptr) {
        return;
    }
    if (play) {
        // Plays in a loop once opened (the control's auto-play style).
        SendMessageW(control, ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(kAnimationClip)));
    } else {
        SendMessageW(control, ACM_STOP, 0, 0);
        SendMessageW(control, ACM_OPENW, 0, 0);
    }
}

void TemplateDialog::SetTitle(std::string_view text) {
    if (window != nullptr) {
        SetWindowTextW(window, Widen(text).c_str());
    }
}

std::string TemplateDialog::Title() const {
    return window == nullptr ? std::string() : Narrow(WindowText(window));
}

void TemplateDialog::EndDialog(int result) {
    if (window != nullptr) {
        ended = true;
        ::EndDialog(window, result);
    }
}

int TemplateDialog::ShowMessage(std::string_view text, std::string_view caption, unsigned type) {
    return MessageBoxW(window, Widen(text).c_str(), Widen(caption).c_str(), type);
}

int TemplateDialog::StartTimer(int intervalMs) {
    const int id = nextTimer++;
    if (window == nullptr ||
        SetTimer(window, static_cast<UINT_PTR>(id), static_cast<UINT>(intervalMs), nullptr) == 0) {
        return 0;
    }
    timers.insert(id);
    return id;
}

void TemplateDialog::StopTimer(int timerId) {
    if (timers.erase(timerId) > 0) {
        KillTimer(window, static_cast<UINT_PTR>(timerId));
    }
}

bool TemplateDialog::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (delivering != 0 && window != nullptr && GetCurrentThreadId() == windowThread) {
        if (message == delivering) {
            handOn = true;
            return true;
        }
        if (IsLogicMessage(message) && !readinessMessages.contains(message)) {
            postedDuringDelivery.push_back({message, wParam, lParam});
            return true;
        }
    }
    return window != nullptr && PostMessageW(window, message, wParam, lParam) != FALSE;
}

bool TemplateDialog::WatchSocket(int fd, uint32_t message) {
    const auto socket = static_cast<SOCKET>(fd);
    if (window == nullptr || WSAAsyncSelect(socket, window, message, FD_READ) != 0) {
        return false;
    }
    sockets[static_cast<uintptr_t>(fd)] = message;
    readinessMessages.insert(message);
    return true;
}

void TemplateDialog::UnwatchSocket(int fd) {
    if (sockets.erase(static_cast<uintptr_t>(fd)) > 0) {
        WSAAsyncSelect(static_cast<SOCKET>(fd), window, 0, 0);
    }
}

// Winsock posts a readiness message after every receive that leaves a
// datagram waiting; selecting the events again reports one if any waits.
void TemplateDialog::HoldReadiness(int fd, bool hold) {
    const auto watched = sockets.find(static_cast<uintptr_t>(fd));
    if (watched == sockets.end()) {
        return;
    }
    WSAAsyncSelect(static_cast<SOCKET>(fd), window, hold ? 0 : watched->second, hold ? 0 : FD_READ);
}

int TemplateDialog::ShowPopupMenu(int x, int y, const std::vector<MenuItem>& items) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return 0;
    }
    for (const MenuItem& item : items) {
        if (item.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command),
                        Widen(item.text).c_str());
        }
    }
    // Without the foreground the menu would not close when clicked away.
    SetForegroundWindow(window);
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, x, y, 0,
                       window, nullptr));
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return chosen;
}

int TemplateDialog::DoModal(int templateId, DialogLogic& logic) {
    return LogicDialog(templateId, window, logic).DoModal();
}

LogicDialog::LogicDialog(int templateId, HWND owner, DialogLogic& logic)
    : TemplateDialog(templateId, owner), templateId(templateId), logic(logic) {}

LogicDialog::~LogicDialog() = default;

void LogicDialog::OnInitDialog() {
    if (templateId == kAddressTemplate && Control(kAddressControl) != nullptr) {
        caretToLastField = std::make_unique<COrgIPAddressCtrl>(Control(kAddressControl));
    }
    logic.OnInitDialog(DialogToolkit{*this, *this, *this, *this});
}

void LogicDialog::OnCommand(int id, int code) {
    if (code == BN_CLICKED) {
        logic.OnCommand(id);
    }
}

void LogicDialog::OnTimer(int timerId) {
    logic.OnTimer(timerId);
}

void LogicDialog::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    logic.OnWindowMessage(message, wParam, lParam);
}

void LogicDialog::OnDestroy() {
    logic.OnDestroy();
    caretToLastField.reset();
}

}  // namespace norvane::platform::win32
