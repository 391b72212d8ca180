/*
 * Opens an appliance's shares in the file manager, either at once or after a connect dialog. Both
 * actions resolve the address first and stop silently when there is none. The mount action then
 * probes for the public share, builds the dialog's start location from the answer, and opens what
 * the dialog mounted.
 */
#include "actions/share_access.h"

#include <QString>
#include <QWidget>
#include <string>

#include "actions/busy_wait.h"
#include "actions/connect_dialog.h"
#include "actions/device_action_window.h"
#include "actions/file_manager.h"
#include "actions/selected_device.h"
#include "actions/share_probe.h"
#include "platform/message_box.h"

namespace norvane::actions {
namespace {

// The share offered first, and how long port 445 may take to answer.
constexpr const char* kPublicShare = "Public";
constexpr int kSmbConnectTimeoutMs = 1500;

// The wait cursor over a window while it lives.
class WaitCursor {
public:
    explicit WaitCursor(QWidget& window) : window(window) { window.setCursor(Qt::WaitCursor); }
    ~WaitCursor() { window.unsetCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget& window;
};

// The appliance's address, or empty when the action is to end.
std::string AddressOf(DeviceActionWindow& window, const SelectedDevice& device) {
    // A local copy, so that whatever the address flow does to the record stays out of `device`.
    protocol::DeviceRecord record = device.record;
    std::string address;
    if (address::ResolveDeviceAddress(window, device.recordKind, record, device.ref, address) ==
        0) {
        // Zero ends the action even if an address was written already, since the callers test only
        // for an empty string.
        address.clear();
    }
    return address;
}

}  // namespace

void OpenShares(DeviceActionWindow& window, const SelectedDevice& device) {
    const std::string address = AddressOf(window, device);
    if (address.empty()) {
        return;
    }
    const WaitCursor wait(window.Window());
    OpenInFileManager(QStringLiteral("smb://") + QString::fromStdString(address) +
                      QStringLiteral("/"));
}

void MapShare(DeviceActionWindow& window, const SelectedDevice& device) {
    const std::string address = AddressOf(window, device);
    if (address.empty()) {
        return;
    }
    const WaitCursor wait(window.Window());
    // The job holds its own copy of the address and does not depend on this frame.
    const bool hasPublic = WaitOnSmbThread(window.Window(), [address] {
        return ShareExists(address, kPublicShare, kSmbConnectTimeoutMs);
    });
    // Without the public share the path stays empty, so the location ends at the slash after the
    // address.
    const std::string remoteName =
        "smb://" + address + "/" + (hasPublic ? std::string(kPublicShare) : std::string());
    CConnectDlg dialog(&window.Window(), remoteName);
    if (dialog.DoModal() == platform::IDOK) {
        OpenInFileManager(QString::fromStdString(dialog.mountedUri));
    }
}

}  // namespace norvane::actions
