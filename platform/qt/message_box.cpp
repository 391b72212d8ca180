#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "res/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace norvane::platform {

void InstallUiTranslator() {
    static QTranslator* translator = nullptr;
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
    const bool yesNo = (type & 0xF) == MB_YESNO;
    QMessageBox box(parent);
    box.setWindowTitle(FromUtf8(caption));
    box.setText(FromUtf8(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon((type & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    if (!yesNo) {
        return IDOK;
    }
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}

}  // namespace norvane::platform
