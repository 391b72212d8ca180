#pragma once

#include <cstdint>
#include <memory>

#include "address/echo_prober.h"
#include "net/net_info.h"
#include "platform/qt/template_dialog.h"

namespace norvane::platform {
class CIPAddressCtrl;
class COrgIPAddressCtrl;
}  // namespace norvane::platform

namespace norvane::address {

// Template 129: the temporary address, mask and gateway, either found free
// on the adapter's network or typed and checked free. Ends with IDOK only
// with an address that passed its check (the results are then valid), with
// IDCANCEL when the user cancels.
class CIpAdrDlg : public platform::TemplateDialog {
public:
    static constexpr int kModeGroup = 1003;  // 0: find automatically
    static constexpr int kManualMode = 1004;
    static constexpr int kGroupBox = 1005;
    static constexpr int kAddressLabel = 1006;
    static constexpr int kAddress = 1007;
    static constexpr int kMaskLabel = 1008;
    static constexpr int kMask = 1009;
    static constexpr int kIntroText = 1010;
    static constexpr int kGateway = 1020;
    static constexpr int kGatewayLabel = 1021;

    // `adapter` (or nullptr) belongs to the caller and must outlive the
    // dialog; the free address searches use `prober`.
    CIpAdrDlg(const net::AdapterInfo* adapter, QWidget* parent,
              std::shared_ptr<EchoProber> prober = MakeSocketEchoProber());

    int DoModal();
    void OnInitDialog();
    void OnModeChanged();
    void OnOK();
    // Cancel, Esc and the close box: IDCANCEL.
    void reject() override;

    // The radio group: find an address, or the one entered.
    static constexpr int kAutomaticChoice = 0;
    static constexpr int kManualChoice = 1;
    int mode = -1;
    uint32_t adapterAddress = 0;
    uint32_t adapterMask = 0;
    uint32_t adapterGateway = 0;
    uint32_t resultAddress = 0;
    uint32_t resultMask = 0;
    uint32_t resultGateway = 0;

private:
    // The radio buttons into `mode` (true) or `mode` into them (false).
    void UpdateData(bool save);
    // The free address search: its dialog's answer and findings.
    int RunSearch(int searchMode, uint32_t address, uint32_t mask, uint32_t* found,
                  uint32_t* foundMask);

    const net::AdapterInfo* adapter;
    std::shared_ptr<EchoProber> prober;
    platform::COrgIPAddressCtrl* addressCtrl = nullptr;
    platform::CIPAddressCtrl* maskCtrl = nullptr;
    platform::CIPAddressCtrl* gatewayCtrl = nullptr;
};

}  // namespace norvane::address
