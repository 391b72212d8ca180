#pragma once

#include "platform/qt/template_dialog.h"

namespace norvane::app {

// The About box, template 100.
class CAboutDlg : public platform::TemplateDialog {
public:
    explicit CAboutDlg(QWidget* parent);
};

}  // namespace norvane::app
