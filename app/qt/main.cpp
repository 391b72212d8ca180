#include <QApplication>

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
        platform::InstallUiTranslator();
        ScheduleScreenshot();
        MainWindow dialog;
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
