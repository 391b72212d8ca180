#include "platform/qt/logic_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace norvane::platform {

LogicDialog::LogicDialog(QWidget* parent, int width, int height, DialogLogic& logic)
    : TemplateDialog(parent, width, height), logic(logic) {}

int LogicDialog::RunModal() {
    InitDialog();
    if (endedEarly) {
        return *endedEarly;
    }
    const int result = exec();
    if (!destroyed) {
        destroyed = true;
        logic.OnDestroy();
    }
    return result;
}

void LogicDialog::InitDialog() {
    for (const auto& [id, control] : Controls()) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = id] { logic.OnCommand(id); });
        }
    }
    initialising = true;
    logic.OnInitDialog({*this, *this, *this, target});
    initialising = false;
}

void LogicDialog::EndDialog(int result) {
    if (!destroyed) {
        destroyed = true;
        logic.OnDestroy();
    }
    // A dialog that ends while it starts is never shown.
    if (initialising) {
        endedEarly = result;
    } else {
        done(result);
    }
}

void LogicDialog::reject() {
    logic.OnCommand(kIdCancel);
}

void LogicDialog::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!destroyed) {
        logic.OnWindowMessage(message, wParam, lParam);
    }
}

void LogicDialog::OnTimer(int timerId) {
    if (!destroyed) {
        logic.OnTimer(timerId);
    }
}

void LogicDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A focused push button takes Enter itself, as on Windows.
        const auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused == nullptr || !focused->autoDefault()) {
            logic.OnCommand(kIdOk);
            return;
        }
    }
    TemplateDialog::keyPressEvent(event);
}

}  // namespace norvane::platform
