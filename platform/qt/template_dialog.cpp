#include "platform/qt/template_dialog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTimerEvent>

#include "platform/qt/dialog_units.h"
#include "platform/qt/ip_address_ctrl.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_message_target.h"
#include "platform/qt/qt_text.h"
#include "res/string_table.h"

namespace norvane::platform {

namespace {

// Captions and titles are written in Japanese, the source language: each is
// shown in the user's.
QString InUserLanguage(const QString& text) {
    // The Japanese text itself is the lookup key; an empty one is returned without a lookup.
    return text.isEmpty() ? text : FromUtf8(res::Translate("Dialog", text.toStdString()));
}

// Works on the text the control holds when it is placed. Other kinds, such as line edits, are left
// alone.
void TranslateCaption(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(InUserLanguage(button->text()));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(InUserLanguage(label->text()));
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(InUserLanguage(group->title()));
    }
}

}  // namespace

TemplateDialog::TemplateDialog(QWidget* parent, int width, int height) : QDialog(parent) {
    // The font comes first, because the size in pixels is worked out from it.
    setFont(DialogFont());
    resize(DluRect(font(), 0, 0, width, height).size());
}

void TemplateDialog::Place(int id, QWidget* control, int x, int y, int width, int height) {
    // The dialog becomes the control's parent and so deletes it; the geometry set below is
    // relative to the dialog.
    control->setParent(this);
    control->setFont(font());
    control->setGeometry(DluRect(font(), x, y, width, height));
    TranslateCaption(control);
    // A second control under the same ID takes over the entry, though the first stays on the
    // dialog as a child.
    controls[id] = control;
}

QWidget* TemplateDialog::Control(int id) const {
    const auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}

void TemplateDialog::EnableControl(int id, bool enable) {
    if (QWidget* control = Control(id)) {
        control->setEnabled(enable);
    }
}

void TemplateDialog::SetControlText(int id, std::string_view text) {
    QWidget* control = Control(id);
    // qobject_cast of a null pointer gives null, so a missing control falls through every branch.
    // The text is shown as given, without the translation that Place applies.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(FromUtf8(text));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(FromUtf8(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(FromUtf8(text));
    }
}

void TemplateDialog::SetControlTextId(int id, int stringId) {
    SetControlText(id, res::LoadString(stringId));
}

std::string TemplateDialog::ControlText(int id) const {
    QWidget* control = Control(id);
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        text = edit->text();
    }
    return text.toStdString();
}

bool TemplateDialog::IsControlEnabled(int id) const {
    const QWidget* control = Control(id);
    return control != nullptr && control->isEnabled();
}

void TemplateDialog::ShowControl(int id, bool show) {
    if (QWidget* control = Control(id)) {
        control->setVisible(show);
    }
}

void TemplateDialog::FocusControl(int id) {
    if (QWidget* control = Control(id)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void TemplateDialog::ControlOrigin(int id, int& x, int& y) const {
    const QWidget* control = Control(id);
    const QPoint origin = control != nullptr ? control->mapToGlobal(QPoint(0, 0)) : QPoint();
    x = origin.x();
    y = origin.y();
}

void TemplateDialog::SetCheck(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        button->setChecked(checked);
    }
}

bool TemplateDialog::IsChecked(int id) const {
    const auto* button = qobject_cast<const QAbstractButton*>(Control(id));
    return button != nullptr && button->isChecked();
}

void TemplateDialog::SetAddress(int id, uint32_t value) {
    if (auto* address = dynamic_cast<CIPAddressCtrl*>(Control(id))) {
        address->SetAddress(value);
    }
}

int TemplateDialog::GetAddress(int id, uint32_t& value) const {
    const auto* address = dynamic_cast<const CIPAddressCtrl*>(Control(id));
    value = 0;
    return address != nullptr ? address->GetAddress(&value) : 0;
}

void TemplateDialog::SetAddressFieldFocus(int id, int field) {
    if (auto* address = dynamic_cast<CIPAddressCtrl*>(Control(id))) {
        address->SetFieldFocus(field);
    }
}

void TemplateDialog::SetProgress(int id, int percent) {
    if (auto* bar = qobject_cast<QProgressBar*>(Control(id))) {
        bar->setRange(0, 100);
        bar->setValue(percent);
    }
}

void TemplateDialog::PlayAnimation(int id, bool play) {
    if (auto* animation = dynamic_cast<AnimationControl*>(Control(id))) {
        animation->Play(play);
    }
}

void TemplateDialog::SetTitle(std::string_view text) {
    setWindowTitle(FromUtf8(text));
}

std::string TemplateDialog::Title() const {
    return windowTitle().toStdString();
}

void TemplateDialog::EndDialog(int result) {
    done(result);
}

int TemplateDialog::StartTimer(int intervalMs) {
    return startTimer(intervalMs);
}

void TemplateDialog::StopTimer(int timerId) {
    if (timerId != 0) {
        killTimer(timerId);
    }
}

int TemplateDialog::ShowMessage(std::string_view text, std::string_view caption, unsigned type) {
    return MessageBox(this, text, caption, type);
}

int TemplateDialog::ShowPopupMenu(int x, int y, const std::vector<MenuItem>& items) {
    QMenu menu(this);
    // A menu may begin with a separator.
    menu.setSeparatorsCollapsible(false);
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else {
            menu.addAction(FromUtf8(item.text))->setData(item.command);
        }
    }
    const QAction* chosen = menu.exec(QPoint(x, y));
    return chosen == nullptr ? 0 : chosen->data().toInt();
}

void TemplateDialog::OnWindowMessage(uint32_t, uintptr_t, intptr_t) {}

void TemplateDialog::OnTimer(int) {}

bool TemplateDialog::event(QEvent* event) {
    if (event->type() <= QEvent::User) {
        return QDialog::event(event);
    }
    // Other custom events can have types in this range too, so the class is checked before the
    // event is taken as a window message; the rest go to QDialog.
    if (auto* message = dynamic_cast<WindowMessageEvent*>(event)) {
        OnWindowMessage(message->message, message->wParam, message->lParam);
        return true;
    }
    return QDialog::event(event);
}

// The title and the controls' names are set after the controls are placed.
void TemplateDialog::showEvent(QShowEvent* event) {
    setWindowTitle(InUserLanguage(windowTitle()));
    for (const auto& [id, control] : controls) {
        control->setAccessibleName(InUserLanguage(control->accessibleName()));
    }
    QDialog::showEvent(event);
}

// Every tick of this object's timers arrives here, so OnTimer has to tell them apart by the
// identifier SetTimer returned.
void TemplateDialog::timerEvent(QTimerEvent* event) {
    OnTimer(event->timerId());
}

}  // namespace norvane::platform
