#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/main_dialog.h"
#include "norvane/version.h"
#include "platform/qt/message_box.h"

namespace norvane::app {

namespace {

// Screenshot hook for the demo (scripts/run --demo): with NORVANE_SCREENSHOT=FILE
// the shown window saves a picture of itself to FILE after
// NORVANE_SCREENSHOT_DELAY_MS (default 4000) and every window closes.
void ScheduleScreenshot() {
    const QString path = qEnvironmentVariable("NORVANE_SCREENSHOT");
    if (path.isEmpty()) {
        return;
    }
    bool ok = false;
    int delayMs = qEnvironmentVariableIntValue("NORVANE_SCREENSHOT_DELAY_MS", &ok);
    if (!ok || delayMs < 0) {
        delayMs = 4000;
    }
    QTimer::singleShot(delayMs, qApp, [path] {
        QWidget* window = QApplication::activeModalWidget();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (window == nullptr && top->isVisible()) {
                window = top;
            }
        }
        if (window == nullptr || !window->grab().save(path, "PNG")) {
            std::fprintf(stderr, "norvane: no screenshot saved to %s\n", qPrintable(path));
        }
        QApplication::closeAllWindows();
    });
}

}  // namespace

// The application: runs the main dialog until it closes. The profile takes
// the executable's name as the application's.
class CKESTRILApp {
public:
    int InitInstance(int& argc, char** argv) {
        QApplication application(argc, argv);
        platform::InstallUiTranslator();
        ScheduleScreenshot();
        CKESTRILDlg dialog;
        dialog.DoModal();
        return 0;
    }
};

}  // namespace norvane::app

int main(int argc, char** argv) {
    if (norvane::PrintVersionIfAsked(argc, argv, "norvane")) {
        return 0;
    }
    norvane::app::CKESTRILApp app;
    return app.InitInstance(argc, argv);
}
