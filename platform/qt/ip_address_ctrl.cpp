/*
 * Builds an IPv4 entry box from a frame with one line edit per octet and dots between them. Each
 * field handles its own digits and passes what crosses fields, such as moving on, moving back and
 * pasting, to the control, which picks the field that gets the focus. Tab stops at the frame only,
 * which hands the focus to a field. For Shift+Tab out of a field, eventFilter sets leavingByTab,
 * the frame's focusInEvent reads it to pass the focus on, and the application's focusChanged
 * signal clears it afterwards.
 */
#include "platform/qt/ip_address_ctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QToolTip>

#include "platform/qt/qt_text.h"
#include "res/string_table.h"

namespace norvane::platform {

namespace {

constexpr int kOctetMax = 255;
// Our own text for a value over 255.
constexpr int kOctetRangeText = 201;

}  // namespace

// One octet: up to three digits; the keys that cross fields are the
// control's business.
class OctetField : public QLineEdit {
public:
    OctetField(CIPAddressCtrl* control, int index) : control(control), index(index) {
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        setMaxLength(3);
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this));
        // Keeps the fields out of the Tab order, so that Tab treats the whole control as one stop;
        // the frame itself takes the Tab focus.
        setFocusPolicy(Qt::ClickFocus);
        setAccessibleName(FromUtf8(res::Translate("Dialog", "オクテット%1")).arg(index + 1));
    }

    // A value over 255 becomes 255, and the user is told.
    void Clamp() {
        // An empty field converts to 0 and so stays empty.
        if (text().toInt() <= kOctetMax) {
            return;
        }
        // setText also puts the cursor at the end, which the jump to the next field in
        // keyPressEvent relies on.
        setText(QString::number(kOctetMax));
        QToolTip::showText(mapToGlobal(rect().bottomLeft()),
                           FromUtf8(res::LoadString(kOctetRangeText)), this);
    }

protected:
    // The order of the cases matters: paste and the keys that cross fields are picked out first,
    // then digits, and printable characters are dropped before the rest reaches the line edit.
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        if (event->matches(QKeySequence::Paste)) {
            control->Paste(index, QApplication::clipboard()->text());
        } else if (typed == QStringLiteral(".")) {
            // A dot typed out of habit after three digits must not skip a field. In "192.168" the
            // third digit has already moved the focus, and the dot then meets an empty or fully
            // selected field and does nothing.
            if (!text().isEmpty() && !hasSelectedText()) {
                control->MoveFocus(index, 1);
            }
        } else if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left) &&
                   cursorPosition() == 0 && !hasSelectedText()) {
            control->MoveFocus(index, -1);
        } else if (event->key() == Qt::Key_Right && cursorPosition() == text().size() &&
                   !hasSelectedText()) {
            control->MoveFocus(index, 1);
        } else if (typed.size() == 1 && typed[0].isDigit()) {
            QLineEdit::keyPressEvent(event);
            Clamp();
            // Typing 300 gives 255 through Clamp with the cursor at position 3, so the focus moves
            // on just as for 192. A digit inserted further left leaves the focus where it is.
            if (text().size() == 3 && cursorPosition() == 3) {
                control->MoveFocus(index, 1);
            }
        } else if (!typed.isEmpty() && typed[0].isPrint()) {
            // Anything else printable is not an octet.
        } else {
            // Keys without printable text, such as Home, End and Delete, keep their usual effect.
            QLineEdit::keyPressEvent(event);
        }
    }

    // The menu's Paste goes the way of Ctrl+V, so that a dotted address
    // fills every field there too.
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The standard Paste is known by its shortcut, whatever the language.
        const QString pasteKey =
            u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (!action->text().endsWith(pasteKey)) {
                continue;
            }
            action->setObjectName(QStringLiteral("edit-paste"));
            // With the line edit's own connection still in place, the clipboard text would be
            // inserted a second time.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { control->Paste(index, QApplication::clipboard()->text()); });
        }
        menu->popup(event->globalPos());
    }

private:
    // The control owns this field as a child widget, so the plain pointer stays valid while the
    // field handles events.
    CIPAddressCtrl* control;
    int index;
};

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kFieldCount; ++i) {
        if (i != 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setBackgroundRole(QPalette::Base);
            layout->addWidget(dot);
        }
        // The field is created without a parent; addWidget below makes it a child of the frame,
        // which then deletes it. The stretch of 1 shares the width evenly among the fields.
        fields[static_cast<size_t>(i)] = new OctetField(this, i);
        // Lets eventFilter see how the focus leaves a field.
        fields[static_cast<size_t>(i)]->installEventFilter(this);
        layout->addWidget(fields[static_cast<size_t>(i)], 1);
    }
    // Only for the focus change under way: the frame's own focus-in, if any,
    // comes before this.
    connect(qApp, &QApplication::focusChanged, this, [this] { leavingByTab = false; });
}

// The fields go after this body, and a focused one reports its focus
// change on the way: this control must no longer hear it.
CIPAddressCtrl::~CIPAddressCtrl() {
    QObject::disconnect(qApp, nullptr, this, nullptr);
}

void CIPAddressCtrl::SetAddress(uint32_t value) {
    for (int i = 0; i < kFieldCount; ++i) {
        // The first field shows the highest byte: 0xC0A8010A becomes 192, 168, 1 and 10.
        Field(i)->setText(QString::number(value >> (24 - 8 * i) & 0xFF));
    }
}

int CIPAddressCtrl::GetAddress(uint32_t* value) const {
    int filled = 0;
    uint32_t address = 0;
    for (int i = 0; i < kFieldCount; ++i) {
        const QString text = Field(i)->text();
        address = address << 8 | static_cast<uint32_t>(text.toInt());
        filled += text.isEmpty() ? 0 : 1;
    }
    *value = address;
    return filled;
}

void CIPAddressCtrl::ClearAddress() {
    for (OctetField* field : fields) {
        field->clear();
    }
}

void CIPAddressCtrl::SetFieldFocus(int index) {
    if (index < 0 || index >= kFieldCount) {
        return;
    }
    Field(index)->setFocus(Qt::OtherFocusReason);
    // With everything selected, the next digit typed replaces the old octet.
    Field(index)->selectAll();
}

// Does not check the index; the loops and checks of the callers here keep it within 0 and
// kFieldCount - 1.
QLineEdit* CIPAddressCtrl::Field(int index) const {
    return fields[static_cast<size_t>(index)];
}

// Returns false at either end and leaves the focus where it is.
bool CIPAddressCtrl::MoveFocus(int index, int step) {
    const int next = index + step;
    if (next < 0 || next >= kFieldCount) {
        return false;
    }
    if (step > 0) {
        SetFieldFocus(next);
    } else {
        // Going back puts the cursor behind the last digit without a selection, so that a held
        // Backspace goes on deleting digit by digit.
        Field(next)->setFocus(Qt::OtherFocusReason);
        Field(next)->deselect();
        Field(next)->end(false);
    }
    return true;
}

// A full dotted address fills all the fields, whichever one was pasted into; a lone number of one
// to three digits goes in at the cursor of field `index`. Any other text changes nothing and
// returns false.
bool CIPAddressCtrl::Paste(int index, const QString& text) {
    const QString trimmed = text.trimmed();
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    if (const QRegularExpressionMatch match = dotted.match(trimmed); match.hasMatch()) {
        for (int i = 0; i < kFieldCount; ++i) {
            fields[static_cast<size_t>(i)]->setText(match.captured(i + 1));
            fields[static_cast<size_t>(i)]->Clamp();
        }
        SetFieldFocus(kFieldCount - 1);
        return true;
    }
    if (digits.match(trimmed).hasMatch()) {
        OctetField* field = fields[static_cast<size_t>(index)];
        field->insert(trimmed);
        field->Clamp();
        return true;
    }
    return false;
}

// A field's focus-out comes before the frame's focus-in, so leavingByTab already tells here
// whether Tab or Shift+Tab was leaving one of the fields.
void CIPAddressCtrl::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    const bool tabbing =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (leavingByTab && tabbing) {
        // Shift+Tab from a field lands on the frame, which sits before its
        // fields in the focus chain: go on to the control before it.
        leavingByTab = false;
        focusNextPrevChild(event->reason() == Qt::TabFocusReason);
        return;
    }
    leavingByTab = false;
    // Reached when the focus comes from outside the control, or without Tab: entry starts at the
    // first octet.
    SetFieldFocus(0);
}

bool CIPAddressCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            leavingByTab = true;
        }
    }
    // The event is only observed; the field still has to receive its own focus-out.
    return QFrame::eventFilter(watched, event);
}

void COrgIPAddressCtrl::focusInEvent(QFocusEvent* event) {
    CIPAddressCtrl::focusInEvent(event);
    // The base class may have passed the focus on to another control. Only if one of the fields
    // got it does entry start at the last octet instead of the first.
    if (isAncestorOf(QApplication::focusWidget())) {
        SetFieldFocus(kFieldCount - 1);
    }
}

}  // namespace norvane::platform
