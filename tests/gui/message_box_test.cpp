/*
 * Checks which ways out a message box accepts, by trying to dismiss it from a timer while the call
 * blocks and then comparing the returned answer.
 */
#include "platform/qt/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "main_window_support.h"

namespace norvane::platform {
namespace {

TEST(MessageBoxAnswers, AYesNoQuestionIsAnsweredOnlyByItsButtons) {
    struct Case {
        const char* what;
        unsigned type;
        bool escape;  // else the close button
        QMessageBox::StandardButton press;
        bool stays;  // the attempt leaves the box shown
        int answer;
    };
    for (const Case& c : {
             // The two question rows press different buttons, so a fixed return value could not
             // satisfy both.
             Case{"yes/no, Escape", MB_YESNO | MB_ICONEXCLAMATION, true, QMessageBox::Yes, true,
                  IDYES},
             Case{"yes/no, close button", MB_YESNO, false, QMessageBox::No, true, IDNO},
             Case{"OK box, Escape", MB_OK, true, QMessageBox::Ok, false, IDOK},
             Case{"OK box, close button", MB_OK, false, QMessageBox::Ok, false, IDOK},
         }) {
        // Counts the answerer's visits to this box. The first tries to dismiss it and returns
        // false to get a second visit 20 ms later.
        int step = 0;
        bool stayed = false;
        testing_support::ModalAnswerer answerer([&](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (box == nullptr) {
                return false;
            }
            if (step++ == 0) {
                if (c.escape) {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else {
                    box->close();
                }
                return false;
            }
            // Reached only if the box survived the attempt. An OK box has closed by then, so
            // stayed remains false and the button press is not needed.
            stayed = box->isVisible();
            box->button(c.press)->click();
            return true;
        });
        EXPECT_EQ(MessageBox(nullptr, "プログラムを終了します。", "Norvane", c.type), c.answer)
            << c.what;
        EXPECT_EQ(stayed, c.stays) << c.what;
    }
}

}  // namespace
}  // namespace norvane::platform
