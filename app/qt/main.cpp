#include <QApplication>

#include "app/command_line.h"
#include "app/qt/main_window.h"
#include "app/qt/screenshot_hook.h"
#include "norvane/version.h"
#include "platform/qt/message_box.h"

namespace norvane::app {

// The application: runs the main dialog until it closes. The profile takes
// the executable's name as the application's.
class CKESTRILApp {
public:
    int InitInstance(int& argc, char** argv) {
        QApplication application(argc, argv);
        // Docks match the window to its menu entry by this name.
        QGuiApplication::setDesktopFileName(QStringLiteral("com.torvex.Norvane"));
        platform::InstallUiTranslator();
        ScheduleScreenshot();
        MainWindow dialog;
        dialog.DoModal();
        return 0;
    }
};

}  // namespace norvane::app

int main(int argc, char** argv) {
    // Before any toolkit object: --help needs no display.
    if (const std::optional<int> status = norvane::app::AnswerCommandLine(argc, argv)) {
        return *status;
    }
    norvane::app::CKESTRILApp app;
    return app.InitInstance(argc, argv);
}
