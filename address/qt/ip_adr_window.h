#pragma once

#include "address/ip_adr_dialog.h"
#include "platform/qt/logic_dialog.h"

namespace norvane::address {

// Template 129 drawn with Qt, driven by a CIpAdrDlg.
class IpAdrWindow : public platform::LogicDialog {
public:
    IpAdrWindow(CIpAdrDlg& logic, QWidget* parent);

    CIpAdrDlg& Logic() const { return logic; }

private:
    CIpAdrDlg& logic;
};

}  // namespace norvane::address
