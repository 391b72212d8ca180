#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <string_view>

namespace norvane::platform {

// A dialog laid out from a template in dialog units, whose controls are
// known by their numeric IDs. Window messages (WindowMessageEvent) and timer
// ticks reach the derived dialog as OnWindowMessage and OnTimer.
class TemplateDialog : public QDialog {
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

    // Each does nothing when the control does not exist. Texts are UTF-8.
    void EnableControl(int id, bool enable);
    void SetControlText(int id, std::string_view text);
    void SetControlTextId(int id, int stringId);
    // The control's text, empty when it does not exist.
    std::string ControlText(int id) const;

    // A window timer: its identifier (never 0), or 0 when none could start.
    int SetTimer(int intervalMs);
    void KillTimer(int timerId);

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

}  // namespace norvane::platform
