#include "address/ip_adr_dialog.h"

#include <cstdio>
#include <string>

#include "address/search_ip_dialog.h"
#include "address/search_params.h"
#include "platform/message_box.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::address {

namespace {

// An address is taken as free at the first time-out, so a free one costs about 2000 ms; the full
// three requests are spent only on an address that keeps answering or failing.
constexpr int kSearchAttempts = 3;
constexpr int kSearchTimeoutMs = 2000;
constexpr int kLastField = 3;
constexpr int kManualGroup[] = {
    CIpAdrDlg::kGroupBox, CIpAdrDlg::kAddressLabel, CIpAdrDlg::kAddress, CIpAdrDlg::kMaskLabel,
    CIpAdrDlg::kMask,     CIpAdrDlg::kGatewayLabel, CIpAdrDlg::kGateway};

// A string-table format with one text argument.
std::string FormatWithName(int formatId, int nameId) {
    const std::string format(res::LoadString(formatId));
    const std::string name(res::LoadString(nameId));
    const int size = std::snprintf(nullptr, 0, format.c_str(), name.c_str());
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), name.c_str());
    return text;
}

}  // namespace

CIpAdrDlg::CIpAdrDlg(const net::AdapterInfo* adapter, platform::DialogRunner& dialogs,
                     std::shared_ptr<EchoProber> prober)
    : adapter(adapter), dialogs(dialogs), prober(std::move(prober)) {}

int CIpAdrDlg::DoModal() {
    const int result = dialogs.DoModal(kTemplate, *this);
    toolkit.reset();
    return result == platform::kIdOk ? platform::kIdOk : platform::kIdCancel;
}

void CIpAdrDlg::OnInitDialog(const platform::DialogToolkit& given) {
    toolkit.emplace(given);
    Controls().SetControlText(kIntroText, res::LoadString(res::kIpAdrIntroText));
    const bool hasAddress = adapter != nullptr && adapter->address != 0;
    adapterAddress = hasAddress ? adapter->address : 0;
    adapterMask = hasAddress ? adapter->subnetMask : 0;
    adapterGateway = hasAddress ? adapter->gateway : 0;
    Controls().SetAddress(kMask, adapterMask);
    Controls().SetAddress(kGateway, adapterGateway);
    Controls().SetAddress(kAddress, (adapterAddress & adapterMask) + 1);
    Controls().EnableControl(kModeGroup, hasAddress);
    mode = kManualChoice;
    UpdateData(false);
    OnModeChanged();
}

void CIpAdrDlg::OnCommand(int id) {
    switch (id) {
        case kModeGroup:
        case kManualMode:
            OnModeChanged();
            break;
        case platform::kIdOk:
            OnOK();
            break;
        case platform::kIdCancel:
            Controls().EndDialog(platform::kIdCancel);
            break;
        default:
            break;
    }
}

void CIpAdrDlg::UpdateData(bool save) {
    if (save) {
        mode = Controls().IsChecked(kModeGroup)    ? kAutomaticChoice
               : Controls().IsChecked(kManualMode) ? kManualChoice
                                                   : -1;
    } else {
        Controls().SetCheck(kModeGroup, mode == kAutomaticChoice);
        Controls().SetCheck(kManualMode, mode != kAutomaticChoice);
    }
}

void CIpAdrDlg::OnModeChanged() {
    UpdateData(true);
    for (int id : kManualGroup) {
        Controls().EnableControl(id, mode == kManualChoice);
    }
    if (mode == kManualChoice) {
        Controls().FocusControl(kAddress);
        Controls().SetAddressFieldFocus(kAddress, kLastField);
    }
}

int CIpAdrDlg::RunSearch(int searchMode, uint32_t address, uint32_t mask, uint32_t* found,
                         uint32_t* foundMask) {
    CSearchIpDlg search(searchMode, address, mask, kSearchAttempts, kSearchTimeoutMs, dialogs,
                        prober);
    const int answer = search.DoModal();
    *found = search.foundAddress;
    *foundMask = search.foundMask;
    return answer;
}

void CIpAdrDlg::OnOK() {
    std::string message;
    bool close = true;
    UpdateData(true);
    uint32_t found = 0;
    uint32_t foundMask = 0;
    if (mode == kAutomaticChoice) {
        const int answer =
            RunSearch(kFindFreeAddress, adapterAddress, adapterMask, &found, &foundMask);
        if (answer == platform::kIdOk && found != 0 && foundMask != 0) {
            resultAddress = found;
            resultMask = foundMask;
            resultGateway = adapterGateway;
        } else if (answer == platform::kIdOk) {
            message = res::LoadString(res::kSearchFailedText);
            mode = kManualChoice;
            UpdateData(false);
            OnModeChanged();
        } else {
            close = false;
        }
    } else if (mode == kManualChoice) {
        int fieldName = 0;
        if (Controls().GetAddress(kAddress, resultAddress) < 4) {
            fieldName = res::kAddressFieldName;
        } else if (Controls().GetAddress(kMask, resultMask) < 4) {
            fieldName = res::kMaskFieldName;
        }
        if (Controls().GetAddress(kGateway, resultGateway) < 4) {
            resultGateway = 0;
        }
        if (fieldName != 0) {
            message = FormatWithName(res::kBlankFieldFormat, fieldName);
        } else if (resultAddress == 0 || resultMask == 0) {
            message =
                FormatWithName(res::kInvalidValueFormat,
                               resultAddress == 0 ? res::kAddressFieldName : res::kMaskFieldName);
        } else {
            const int answer =
                RunSearch(kCheckAddress, resultAddress, resultMask, &found, &foundMask);
            if (answer == platform::kIdOk && found == 0) {
                message = FormatWithAddress(res::kInUseFormat, resultAddress);
            } else if (answer != platform::kIdOk) {
                close = false;
            }
        }
    }
    if (!message.empty()) {
        toolkit->boxes.ShowMessage(message, Controls().Title(),
                                   platform::kMbOk | platform::kMbIconExclamation);
    } else if (close) {
        Controls().EndDialog(platform::kIdOk);
    }
}

}  // namespace norvane::address
