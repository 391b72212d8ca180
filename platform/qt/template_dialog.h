#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/popup_menu.h"
#include "platform/tick_timer.h"

namespace norvane::platform {

// A dialog laid out from a template in dialog units, whose controls are
// known by their numeric IDs: the Qt side of the dialog controls, window
// timers, message boxes and popup menus of one window. Window messages
// (WindowMessageEvent) and timer ticks reach the derived dialog as
// OnWindowMessage and OnTimer.
class TemplateDialog : public QDialog,
                       public DialogControls,
                       public TickTimer,
                       public MessageBoxes,
                       public PopupMenu {
public:
    // `width` x `height` dialog units of the dialog font.
    TemplateDialog(QWidget* parent, int width, int height);

    // Places `control` at its template rectangle and registers it under `id`;
    // its caption is shown in the user's language. Controls are added in tab
    // order.
    template <typename Widget>
    Widget* AddControl(int id, Widget* control, int x, int y, int width, int height) {
        Place(id, control, x, y, width, height);
        return control;
    }
    QWidget* Control(int id) const;
    const std::map<int, QWidget*>& Controls() const { return controls; }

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

    void SetControlTextId(int id, int stringId);

    // TickTimer: Qt timers of this dialog.
    int StartTimer(int intervalMs) override;
    void StopTimer(int timerId) override;
    // MessageBoxes and PopupMenu, owned by this dialog.
    int ShowMessage(std::string_view text, std::string_view caption, unsigned type) override;
    int ShowPopupMenu(int x, int y, const std::vector<MenuItem>& items) override;

protected:
    virtual void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual void OnTimer(int timerId);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Place(int id, QWidget* control, int x, int y, int width, int height);

    std::map<int, QWidget*> controls;
};

// The play and stop of an animation control (PlayAnimation).
class AnimationControl {
public:
    virtual ~AnimationControl() = default;
    virtual void Play(bool play) = 0;
};

}  // namespace norvane::platform
