// An appliance's texts reach labels, message boxes and menus: each shows
// them as they are, never as markup or a mnemonic.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>
#include <string>

#include "main_window_support.h"
#include "platform/qt/message_box.h"
#include "platform/qt/template_dialog.h"

namespace norvane::platform {
namespace {

// Each text looks different if it is interpreted: read as markup, the first would draw only "x",
// and read as a menu label, the last would lose its ampersand and make M a mnemonic.
const char* const kHostileTexts[] = {
    "<b>x</b>",
    "<img src=/norvane-no-such-file>",
    "<a href=\"http://evil.example/\">NAS</a>",
    "A & B &amp; C",
    "&Mount",
};

// What a label draws: markup is read unless its format says plain text.
std::string Drawn(const QLabel& label) {
    const QString text = label.text();
    // With AutoText, Qt guesses the format from the content, so the same guess is made here. For
    // text taken as rich, the document below yields what remains once the tags are interpreted.
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) {
        return text.toStdString();
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText().toStdString();
}

TEST(PlainText, DialogLabelsAndMessageBoxesShowTheTagsAndAmpersands) {
    TemplateDialog dialog(nullptr, 100, 40);
    auto* label = dialog.AddControl(1, new QLabel, 0, 0, 100, 20);
    for (const char* text : kHostileTexts) {
        SCOPED_TRACE(text);
        dialog.SetControlText(1, text);
        EXPECT_EQ(Drawn(*label), text);

        std::string shown;
        testing_support::ModalAnswerer answerer([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr) {
                return false;
            }
            // This is the object name Qt gives the label that holds a message box's text. If it is
            // not found, shown stays empty and the comparison fails.
            if (auto* boxLabel = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown = Drawn(*boxLabel);
            }
            box->accept();
            return true;
        });
        MessageBox(nullptr, text, "Norvane", kMbOk);
        EXPECT_EQ(shown, text);
    }
}

TEST(PlainText, PopupMenuItemsShowAnAmpersandAndHaveNoMnemonic) {
    TemplateDialog dialog(nullptr, 100, 40);
    for (const char* text : kHostileTexts) {
        SCOPED_TRACE(text);
        std::string shown;
        // Starts as true, so the test fails if no menu ever appears.
        bool mnemonic = true;
        testing_support::ModalAnswerer answerer([&](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            // An empty menu is passed over, because first() needs at least one action.
            if (menu == nullptr || menu->actions().isEmpty()) {
                return false;
            }
            const QAction* item = menu->actions().first();
            // The text a menu draws, with "&&" drawn as "&".
            shown = item->iconText().toStdString();
            mnemonic = !QKeySequence::mnemonic(item->text()).isEmpty();
            menu->close();
            return true;
        });
        // Closing the menu without a choice gives 0, not the 7 of its only item.
        EXPECT_EQ(dialog.ShowPopupMenu(0, 0, {MenuItem{7, text, false}}), 0);
        EXPECT_EQ(shown, text);
        EXPECT_FALSE(mnemonic);
    }
}

}  // namespace
}  // namespace norvane::platform
