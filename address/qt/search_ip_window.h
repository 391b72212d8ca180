#pragma once

#include "address/search_ip_dialog.h"
#include "platform/qt/logic_dialog.h"

namespace norvane::address {

// Template 130 drawn with Qt, driven by a CSearchIpDlg; the clip is drawn
// frame by frame.
class SearchIpWindow : public platform::LogicDialog {
public:
    SearchIpWindow(CSearchIpDlg& logic, QWidget* parent);
};

}  // namespace norvane::address
