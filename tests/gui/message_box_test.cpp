/*
 * Checks that Escape and the close button leave a yes/no box open but end an OK box with kIdOk,
 * using an answerer that first tries to close the box and then presses a button.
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
             Case{"yes/no, Escape", kMbYesNo | kMbIconExclamation, true, QMessageBox::Yes, true,
                  kIdYes},
             Case{"yes/no, close button", kMbYesNo, false, QMessageBox::No, true, kIdNo},
             Case{"OK box, Escape", kMbOk, true, QMessageBox::Ok, false, kIdOk},
             Case{"OK box, close button", kMbOk, false, QMessageBox::Ok, false, kIdOk},
         }) {
        int step = 0;
        bool stayed = false;
        testing_support::ModalAnswerer answerer([&](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (box == nullptr) {
                return false;
            }
            // The first call makes the attempt and returns false to be called again. A yes/no box
            // is then still up, so the second call notes that and presses c.press. An OK box has
            // already ended, so the second step does not run and stayed remains false.
            if (step++ == 0) {
                if (c.escape) {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else {
                    box->close();
                }
                return false;
            }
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
