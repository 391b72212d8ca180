#include "address/qt/qt_dialog_runner.h"

#include "address/qt/ip_adr_window.h"
#include "address/qt/search_ip_window.h"
#include "platform/message_box.h"

namespace norvane::address {

int QtDialogRunner::DoModal(int templateId, platform::DialogLogic& logic) {
    switch (templateId) {
        case CIpAdrDlg::kTemplate: {
            IpAdrWindow window(static_cast<CIpAdrDlg&>(logic), nullptr);
            return window.RunModal();
        }
        case CSearchIpDlg::kTemplate: {
            SearchIpWindow window(static_cast<CSearchIpDlg&>(logic), nullptr);
            return window.RunModal();
        }
        default:
            return platform::kIdCancel;
    }
}

}  // namespace norvane::address
