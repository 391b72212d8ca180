#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "res/ui_language.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace norvane::platform {

namespace {

// A box that may have no cancel: then only its buttons answer it, and Escape
// and the close button do nothing.
class Box : public QMessageBox {
public:
    Box(QWidget* parent, bool buttonsOnly) : QMessageBox(parent), buttonsOnly(buttonsOnly) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Qt takes a lone No button as the escape button, so without this Escape would answer No.
        if (buttonsOnly && event->matches(QKeySequence::Cancel)) {
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (buttonsOnly) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool buttonsOnly;
};

}  // namespace

void InstallUiTranslator() {
    static QTranslator* translator = nullptr;
    // Without an application object nothing is recorded, so a later call can still do the work;
    // once the pointer is set, calls return here.
    if (translator != nullptr || QCoreApplication::instance() == nullptr) {
        return;
    }
    translator = new QTranslator(QCoreApplication::instance());
    // Qt's own texts are English unless the user interface is Japanese.
    if (res::InstallUiTranslation() != "ja") {
        return;
    }
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

int MessageBox(QWidget* parent, std::string_view text, std::string_view caption, unsigned type) {
    InstallUiTranslator();
    const bool yesNo = (type & 0xF) == kMbYesNo;
    // A yes/no question has no cancel.
    Box box(parent, yesNo);
    box.setWindowTitle(FromUtf8(caption));
    box.setText(FromUtf8(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon((type & 0xF0) == kMbIconExclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    if (!yesNo) {
        return kIdOk;
    }
    return answer == QMessageBox::Yes ? kIdYes : kIdNo;
}

}  // namespace norvane::platform
