/*
 * Starts the program: the arguments are converted to narrow strings for the version check, which
 * can end the run before any window exists; otherwise the main dialog runs until it closes.
 */
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/win32/main_window.h"
#include "norvane/version.h"
#include "platform/win32/wide_text.h"
#include "res/ui_language.h"

namespace norvane::app {

// The application: the common controls, the user's language, then the main
// dialog until it closes.
class CKESTRILApp {
public:
    int InitInstance() {
        // Registered before the dialog is made, since a template that names an unknown window
        // class cannot be created.
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES |
                                                         ICC_PROGRESS_CLASS | ICC_ANIMATE_CLASS};
        InitCommonControlsEx(&classes);
        res::InstallUiTranslation();
        MainWindow dialog;
        dialog.DoModal();
        return 0;
    }
};

}  // namespace norvane::app

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(norvane::platform::win32::Narrow(argv[i]));
    }
    // Taken only after every string is in place, as a growing vector moves its strings.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    if (norvane::PrintVersionIfAsked(argc, pointers.data(), "Norvane")) {
        return 0;
    }
    norvane::app::CKESTRILApp app;
    return app.InitInstance();
}
