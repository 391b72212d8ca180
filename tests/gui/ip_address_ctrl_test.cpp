/*
 * Drives the four-field IP address control through real widget events and checks the resulting
 * value, filled-field count and focus. Form places the control between two line edits in an active
 * window, because typing, pasting and Tab all depend on which widget has the focus. The tests send
 * keys or a context menu event there, then read the outcome back with GetAddress() and
 * FocusedField(). Most cases build a new Form, so no text or focus carries over from one to the
 * next.
 */
#include "platform/qt/ip_address_ctrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <string>

#include "res/string_table.h"

namespace norvane::platform {
namespace {

// Puts the first part in the highest byte: Ip(192, 168, 1, 20) is 0xC0A80114. Parts are neither
// masked nor checked, so one above 255 would spill into its neighbour.
constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// The control between two other fields, in an active window.
template <typename Control>
struct Form {
    // Must stay the first member: the initialisers below use it as parent. It also owns the three
    // widgets and deletes them. They are created in the order before, control, after, which is the
    // order Qt's default Tab chain follows.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    Control* control = new Control(&window);
    QLineEdit* after = new QLineEdit(&window);

    Form() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        // Key tests need the focus, which Qt gives only within an active window. EXPECT is used
        // because gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Keys go wherever the focus is, as the user's would.
    void Type(const std::string& keys) {
        for (char key : keys) {
            // Looked up again for each key, since the previous one may have moved the focus: in
            // "1921681" the third digit sends the next key to another field.
            QWidget* target = QApplication::focusWidget();
            if (key == '<') {
                QTest::keyClick(target, Qt::Key_Backspace);
            } else if (key == '\t') {
                QTest::keyClick(target, Qt::Key_Tab);
            } else {
                QTest::keyClicks(target, QString(QChar(key)));
            }
        }
    }
    // Index of the field with the focus, or -1 when the focus is outside the control.
    int FocusedField() const {
        for (int i = 0; i < CIPAddressCtrl::kFieldCount; ++i) {
            if (control->Field(i)->hasFocus()) {
                return i;
            }
        }
        return -1;
    }
};

TEST(IpAddressCtrlTest, TypingGivesValueAndFieldCount) {
    // '<' is Backspace.
    const struct {
        const char* keys;
        uint32_t value;
        int filled;
        int focusedField;
    } cases[] = {
        {"192.168.1.20", Ip(192, 168, 1, 20), 4, 3},
        {"1921681", Ip(192, 168, 1, 0), 3, 2},  // a third digit moves on
        {"10..2", Ip(10, 2, 0, 0), 2, 1},       // "." in an empty field stays
        {"7.", Ip(7, 0, 0, 0), 1, 1},
        {"256", Ip(255, 0, 0, 0), 1, 1},         // over 255 becomes 255
        {"3x4y", Ip(34, 0, 0, 0), 1, 0},         // digits only
        {"10.2<<<", Ip(1, 0, 0, 0), 1, 0},       // Backspace in an empty field moves back
        {"1.2.3.2345", Ip(1, 2, 3, 234), 4, 3},  // three digits at most
        {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        Form<CIPAddressCtrl> form;
        form.control->SetFieldFocus(0);
        form.Type(c.keys);
        // Starts at a value no case expects, so the empty case also shows that GetAddress() writes
        // 0 when no field is filled.
        uint32_t value = 1;
        EXPECT_EQ(form.control->GetAddress(&value), c.filled) << c.keys;
        EXPECT_EQ(value, c.value) << c.keys;
        EXPECT_EQ(form.FocusedField(), c.focusedField) << c.keys;
    }
    Form<CIPAddressCtrl> form;
    // Starting in the third field shows that the over-255 hint is not tied to the first one.
    form.control->SetFieldFocus(2);
    form.Type("300");
    EXPECT_EQ(QToolTip::text().toStdString(), res::LoadString(201));
}

// Each paste starts in the second field. A dotted address still fills from the first field, while
// the plain "12" stays where the focus is and gives 0.12.0.0. Surrounding white space is dropped
// and 300 becomes 255, as when typing.
TEST(IpAddressCtrlTest, PasteOfDottedAddressFillsEveryField) {
    const struct {
        const char* text;
        uint32_t value;
        int filled;
    } cases[] = {
        {"10.0.0.7", Ip(10, 0, 0, 7), 4},
        {" 300.1.2.3 \n", Ip(255, 1, 2, 3), 4},
        {"12", Ip(0, 12, 0, 0), 1},           // digits go into the field
        {"host.example", Ip(0, 0, 0, 0), 0},  // ignored
    };
    // By Ctrl+V and by the field's context menu.
    for (bool byMenu : {false, true}) {
        for (const auto& c : cases) {
            Form<CIPAddressCtrl> form;
            form.control->SetFieldFocus(1);
            QApplication::clipboard()->setText(QString::fromUtf8(c.text));
            QWidget* field = QApplication::focusWidget();
            if (byMenu) {
                QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(1, 1),
                                       field->mapToGlobal(QPoint(1, 1)));
                QApplication::sendEvent(field, &open);
                // Works only if the menu is still open when sendEvent() returns, so the field has
                // to show it without blocking.
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                // Found by object name, which does not change with the language of the menu texts.
                auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
                ASSERT_NE(paste, nullptr);
                paste->trigger();
                menu->close();
            } else {
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            }
            uint32_t value = 1;
            EXPECT_EQ(form.control->GetAddress(&value), c.filled) << c.text << " menu " << byMenu;
            EXPECT_EQ(value, c.value) << c.text << " menu " << byMenu;
        }
    }
}

TEST(IpAddressCtrlTest, SetAddressFillsAndClearBlanksEveryField) {
    Form<CIPAddressCtrl> form;
    form.control->SetAddress(Ip(192, 168, 0, 1));
    EXPECT_EQ(form.control->Field(0)->text(), "192");
    EXPECT_EQ(form.control->Field(3)->text(), "1");
    uint32_t value = 0;
    EXPECT_EQ(form.control->GetAddress(&value), 4);
    EXPECT_EQ(value, Ip(192, 168, 0, 1));
    form.control->ClearAddress();
    EXPECT_EQ(form.control->GetAddress(&value), 0);
    EXPECT_EQ(value, 0u);
    for (int i = 0; i < CIPAddressCtrl::kFieldCount; ++i) {
        EXPECT_FALSE(form.control->Field(i)->accessibleName().isEmpty());
    }
}

TEST(IpAddressCtrlTest, TabEntersAtItsFieldAndLeavesTheControl) {
    // The plain control starts at its first field, the temporary address's
    // at its fourth; Tab and Shift+Tab leave either from any field.
    Form<CIPAddressCtrl> plain;
    plain.before->setFocus();
    QTest::keyClick(plain.before, Qt::Key_Tab);
    EXPECT_EQ(plain.FocusedField(), 0);
    // Leaves the focus in the second field, so the next Tab starts from the middle of the control
    // and must skip the remaining fields.
    plain.Type("1.2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(plain.after->hasFocus());
    QTest::keyClick(plain.after, Qt::Key_Backtab);
    EXPECT_EQ(plain.FocusedField(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(plain.before->hasFocus());

    Form<COrgIPAddressCtrl> org;
    org.before->setFocus();
    QTest::keyClick(org.before, Qt::Key_Tab);
    EXPECT_EQ(org.FocusedField(), 3);
    org.after->setFocus();
    // Focusing the control itself, rather than tabbing into it, must lead to the same starting
    // field.
    org.control->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(org.FocusedField(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(org.before->hasFocus());
}

}  // namespace
}  // namespace norvane::platform
