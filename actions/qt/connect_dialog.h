#pragma once

#include <memory>
#include <string>

#include "platform/qt/template_dialog.h"

namespace norvane::actions {

class ShareMount;
struct MountResult;

// The connect dialog of a share: the folder (smb://address/share) filled in,
// user, domain and password. OK mounts the folder through GVfs and ends the
// dialog once it is mounted; a failure shows GIO's message and leaves the
// dialog open; Cancel ends it, cancelling a mount under way.
class CConnectDlg : public platform::TemplateDialog {
public:
    static constexpr int kFolder = 1001;
    static constexpr int kUser = 1002;
    static constexpr int kDomain = 1003;
    static constexpr int kPassword = 1004;
    static constexpr int kMessage = 1005;

    CConnectDlg(QWidget* parent, const std::string& remoteName);
    ~CConnectDlg() override;

    // kIdOk when mounted, else kIdCancel.
    int DoModal();
    void OnOK();
    void reject() override;

    // The root of the mounted location once the dialog ended with kIdOk.
    std::string mountedUri;

private:
    void OnMounted(const MountResult& result);
    void SetBusy(bool busy);

    std::unique_ptr<ShareMount> mount;
};

}  // namespace norvane::actions
