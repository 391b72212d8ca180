#pragma once

#include "platform/win32/windows_api.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_controls.h"
#include "platform/dialog_logic.h"
#include "platform/message_box.h"
#include "platform/message_target.h"
#include "platform/popup_menu.h"
#include "platform/tick_timer.h"

namespace norvane::platform::win32 {

class COrgIPAddressCtrl;

// A modal dialog from a template of the program's resources, its controls
// known by their IDs. The template's captions are shown in the user's
// language. What the window offers its logic (controls, message boxes,
// timers, posted messages and socket readiness, popup menus, nested
// dialogs) goes through the interfaces it implements; the window's messages
// reach the derived class's On... handlers, on the window's thread.
class TemplateDialog : public DialogControls,
                       public MessageBoxes,
                       public TickTimer,
                       public MessageTarget,
                       public PopupMenu,
                       public DialogRunner {
public:
    TemplateDialog(int templateId, HWND owner);
    ~TemplateDialog() override;
    TemplateDialog(const TemplateDialog&) = delete;
    TemplateDialog& operator=(const TemplateDialog&) = delete;

    // Shows the dialog and runs its modal loop: the result given to
    // EndDialog, or -1 when the dialog could not be made.
    int DoModal();
    HWND Handle() const { return window; }
    HWND Control(int id) const;

    // DialogControls.
    void EnableControl(int id, bool enable) override;
    bool IsControlEnabled(int id) const override;
    void ShowControl(int id, bool show) override;
    void SetControlText(int id, std::string_view text) override;
    std::string ControlText(int id) const override;
    void FocusControl(int id) override;
    void ControlOrigin(int id, int& x, int& y) const override;
    void SetCheck(int id, bool checked) override;
    bool IsChecked(int id) const override;
    void SetAddress(int id, uint32_t value) override;
    int GetAddress(int id, uint32_t& value) const override;
    void SetAddressFieldFocus(int id, int field) override;
    void SetProgress(int id, int percent) override;
    void PlayAnimation(int id, bool play) override;
    void SetTitle(std::string_view text) override;
    std::string Title() const override;
    void EndDialog(int result) override;

    // MessageBoxes: MessageBoxW over this window.
    int ShowMessage(std::string_view text, std::string_view caption, unsigned type) override;
    // TickTimer: SetTimer and KillTimer.
    int StartTimer(int intervalMs) override;
    void StopTimer(int timerId) override;
    // MessageTarget: PostMessageW to this window; socket readiness by
    // WSAAsyncSelect (FD_READ), which posts `message` with the socket as
    // wParam again after every read that leaves a datagram waiting. Socket
    // messages are handed on at once: one that a socket message's handler
    // posts is delivered again as soon as that handler returns, without a
    // trip through the queue; after 8 ms of them in a row, input and
    // repaints are handled before the next.
    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool WatchSocket(int fd, uint32_t message) override;
    void UnwatchSocket(int fd) override;
    void HoldReadiness(int fd, bool hold) override;
    // PopupMenu: CreatePopupMenu and TrackPopupMenu with TPM_RETURNCMD.
    int ShowPopupMenu(int x, int y, const std::vector<MenuItem>& items) override;
    // DialogRunner: the dialog of a template over this window.
    int DoModal(int templateId, DialogLogic& logic) override;

protected:
    // WM_INITDIALOG, after the captions are translated: every control exists.
    virtual void OnInitDialog() {}
    // WM_COMMAND from a control or Enter (IDOK) and Escape or the close box
    // (IDCANCEL); `code` is the notification (BN_CLICKED is 0).
    virtual void OnCommand(int id, int code) {
        (void)id;
        (void)code;
    }
    virtual void OnTimer(int timerId) { (void)timerId; }
    // Messages from WM_USER on (but for the dialog manager's DM_ ones): those
    // posted through PostMessage and the readiness of watched sockets.
    virtual void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
        (void)message;
        (void)wParam;
        (void)lParam;
    }
    virtual void OnDestroy() {}
    // Where a burst of socket messages handed on one after another stands:
    // what its handlers change may be drawn at a turn or at its end.
    enum class Burst {
        Begin,  // handing on starts, or goes on after a turn
        Turn,   // input and repaints get their turn next
        End,
    };
    virtual void OnBurst(Burst) {}
    // Any other message; true with `result` when handled.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        (void)message;
        (void)wParam;
        (void)lParam;
        (void)result;
        return false;
    }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void TranslateCaptions();
    // The control of `id` when its window class is `className`.
    HWND ControlOfClass(int id, const wchar_t* className) const;
    // Burst contract of platform/message_target.h: socket messages are
    // handed on at once; every few milliseconds input and repaints get their
    // turn (when none waits, that costs one look at the queue).
    void KeepDeliveryBudget();
    // Hands a socket message on, again and again while its handler posts it
    // once more.
    void DeliverSocketMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool IsWatched(uint32_t message) const;
    // A readiness message of a socket that is no longer watched.
    bool IsStaleReadiness(UINT message, WPARAM wParam, LPARAM lParam) const;

    int templateId;
    HWND owner;
    HWND window = nullptr;
    int nextTimer = 1;
    std::set<int> timers;
    std::map<uintptr_t, uint32_t> sockets;
    // A template's controls live as long as the dialog; looking one up by ID
    // lists every child, so each is looked up once.
    mutable std::map<int, HWND> controls;
    // Every message number that has stood for a socket's readiness: one of
    // them already queued for a socket no longer watched is dropped.
    std::set<uint32_t> readinessMessages;
    std::chrono::steady_clock::time_point deliveryStart{};
    DWORD windowThread = 0;
    // The socket message whose handler runs, 0 outside one; the handler
    // posting it again on the window's thread asks for it to be handed on.
    uint32_t delivering = 0;
    bool handOn = false;
    // Other messages posted on the window's thread while a socket message is
    // handled: each is handled right after that handler, before the next
    // datagram, with no round trip through the queue.
    struct Posted {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Posted> postedDuringDelivery;
    // Set by EndDialog: what was posted after it is not handled.
    bool ended = false;
};

// Runs the dialogs of the address flow, 129 and 130, with their logic: the
// address control 1007 of template 129 keeps its caret in its last field.
class LogicDialog : public TemplateDialog {
public:
    LogicDialog(int templateId, HWND owner, DialogLogic& logic);
    ~LogicDialog() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int timerId) override;
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnDestroy() override;

private:
    int templateId;
    DialogLogic& logic;
    std::unique_ptr<COrgIPAddressCtrl> caretToLastField;
};

}  // namespace norvane::platform::win32
