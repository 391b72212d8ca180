#pragma once

#include <optional>

#include "platform/dialog_logic.h"
#include "platform/qt/qt_message_target.h"
#include "platform/qt/template_dialog.h"

namespace norvane::platform {

// A template dialog driven by a toolkit-free DialogLogic: a click on a
// button or radio button of the template reaches OnCommand with its ID,
// Enter as kIdOk, Escape and the close box as kIdCancel; ticks, posted
// messages and the closing reach the logic too. The dialog ends only when
// the logic calls EndDialog.
class LogicDialog : public TemplateDialog {
public:
    LogicDialog(QWidget* parent, int width, int height, DialogLogic& logic);

    // Once the controls are placed: InitDialog, then the modal loop.
    // Answers what the logic gave EndDialog.
    int RunModal();
    // The buttons connected to the logic, then its OnInitDialog; for a
    // dialog shown without a modal loop of its own.
    void InitDialog();

    void EndDialog(int result) override;
    void reject() override;

protected:
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnTimer(int timerId) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DialogLogic& logic;
    QtMessageTarget target{this};
    bool initialising = false;
    bool destroyed = false;
    std::optional<int> endedEarly;
};

}  // namespace norvane::platform
