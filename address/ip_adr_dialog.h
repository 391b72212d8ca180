#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "address/echo_prober.h"
#include "net/net_info.h"
#include "platform/dialog_logic.h"

namespace norvane::address {

// Template 129: the temporary address, mask and gateway, either found free
// on the adapter's network or typed and checked free. Ends with kIdOk only
// with an address that passed its check (the results are then valid), with
// kIdCancel when the user cancels.
class CIpAdrDlg : public platform::DialogLogic {
public:
    static constexpr int kTemplate = 129;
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
    // dialog; the dialog and its free address searches run through
    // `dialogs` and probe with `prober`.
    CIpAdrDlg(const net::AdapterInfo* adapter, platform::DialogRunner& dialogs,
              std::shared_ptr<EchoProber> prober = MakeSocketEchoProber());

    int DoModal();
    void OnInitDialog(const platform::DialogToolkit& toolkit) override;
    // 1003 and 1004: OnModeChanged; kIdOk: OnOK; kIdCancel ends the dialog.
    void OnCommand(int id) override;
    void OnModeChanged();
    void OnOK();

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
    platform::DialogControls& Controls() const { return toolkit->controls; }

    const net::AdapterInfo* adapter;
    platform::DialogRunner& dialogs;
    std::shared_ptr<EchoProber> prober;
    std::optional<platform::DialogToolkit> toolkit;
};

}  // namespace norvane::address
