#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "address/echo_prober.h"
#include "address/search_ip_thread.h"
#include "address/search_params.h"
#include "platform/dialog_logic.h"

namespace norvane::address {

// A string-table format with the four octets of a host-order address.
std::string FormatWithAddress(int formatId, uint32_t address);

// Template 130, the modal search dialog: an animation, the address being
// probed and a progress bar, while its worker probes. Ends with kIdOk when
// the worker has finished (foundAddress 0: nothing free, or not confirmed)
// or on Enter, kIdCancel when the user cancels or echo requests cannot be
// sent.
class CSearchIpDlg : public platform::DialogLogic {
public:
    static constexpr int kTemplate = 130;
    static constexpr int kMessage = 1012;
    static constexpr int kAddressLabel = 1013;
    static constexpr int kProgress = 1014;
    static constexpr int kCandidate = 1015;
    static constexpr int kAnimation = 1019;
    static constexpr uint32_t kProgressMessage = 1124;
    static constexpr int kTickTimerMs = 20;

    CSearchIpDlg(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                 platform::DialogRunner& dialogs,
                 std::shared_ptr<EchoProber> prober = MakeSocketEchoProber());
    ~CSearchIpDlg() override;
    CSearchIpDlg(const CSearchIpDlg&) = delete;
    CSearchIpDlg& operator=(const CSearchIpDlg&) = delete;

    int DoModal();
    void OnInitDialog(const platform::DialogToolkit& toolkit) override;
    // Enter (kIdOk) ends with kIdOk, Cancel (kIdCancel) with kIdCancel.
    void OnCommand(int id) override;
    void OnTimer(int timerId) override;
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // The clip stops and so does the worker.
    void OnDestroy() override;

    uint32_t foundAddress = 0;
    uint32_t foundMask = 0;

private:
    void End(int result);

    SearchParams params;
    platform::DialogRunner& dialogs;
    std::shared_ptr<EchoProber> prober;
    std::optional<platform::DialogToolkit> toolkit;
    uint32_t expectedMs = 0;
    uint32_t startTick = 0;
    int timerId = 0;
    std::shared_ptr<CSearchIpThread> worker;
    bool closed = false;
    bool probeDenied = false;
};

}  // namespace norvane::address
