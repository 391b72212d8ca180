/*
 * Finds an address for reaching a device, or starts giving it a temporary one.
 * ResolveDeviceAddress looks at the adapters, may ask the user, and either returns an address at
 * once or opens CIpAdrDlg; on IDOK, AssignTemporaryAddress puts the main window into its setting
 * state and sends the request. The assignment is only begun there, so the caller gets 0 and an
 * untouched `text` in that case.
 */
#include "address/temporary_address.h"

#include "address/device_address_choice.h"
#include "address/ip_adr_dialog.h"
#include "address/temporary_record.h"
#include "net/net_info.h"
#include "platform/qt/message_box.h"
#include "platform/qt/template_dialog.h"
#include "res/string_table.h"

namespace norvane::address {

using net::CNetInfo;
using protocol::Block;

namespace {

constexpr uint16_t kDevicePort = 2010;
constexpr int kDifferentNetworkQuestion = 131;
constexpr int kProductName = 121;
constexpr int kSettingStatus = 114;
constexpr int kAbortCaption = 116;
// Controls of the main window that the flow disables and relabels.
constexpr int kDeviceList = 1000;
constexpr int kReSearchButton = 1001;
constexpr int kStatusLine = 1002;
constexpr int kSettingButton = 1011;
constexpr int kNasCallButton = 1012;
constexpr int kConnectButton = 1023;
constexpr int kMountButton = 1024;

}  // namespace

int FormatAddress(uint32_t value, std::string* text) {
    const std::string dotted = protocol::DottedAddress(value);
    if (text != nullptr) {
        *text = dotted;
    }
    return static_cast<int>(dotted.size());
}

int ResolveDeviceAddress(AddressSettingWindow& window, uint32_t recordKind,
                         protocol::DeviceRecord& record, const protocol::ListRowRef& ref,
                         std::string& text) {
    const CNetInfo netInfo(1, window.AdapterSource());
    if (netInfo.AdapterCount() == 0) {
        return 0;
    }
    AddressChoice choice = ChooseDeviceAddress(netInfo, recordKind, record);
    if (choice.adapter == nullptr) {
        return 0;
    }
    if (!choice.OnAdapterNetwork()) {
        const int answer = platform::MessageBox(
            &window.Window(), res::LoadString(kDifferentNetworkQuestion),
            res::LoadString(kProductName), platform::MB_YESNO | platform::MB_ICONEXCLAMATION);
        // Yes drops the address and leads to the dialog below; No keeps it although it lies
        // outside the adapter's network.
        if (answer == platform::IDYES) {
            choice.address = 0;
        }
    }
    if (choice.address != 0) {
        return FormatAddress(choice.address, &text);
    }
    // The dialog borrows the adapter, so netInfo has to live until DoModal returns.
    CIpAdrDlg dialog(choice.adapter, nullptr, window.Prober());
    if (dialog.DoModal() == platform::IDOK) {
        AssignTemporaryAddress(window, record, ref, dialog.resultAddress, dialog.resultMask,
                               dialog.resultGateway);
    }
    return 0;
}

void AssignTemporaryAddress(AddressSettingWindow& window, protocol::DeviceRecord& record,
                            const protocol::ListRowRef& ref, uint32_t address, uint32_t mask,
                            uint32_t gateway) {
    platform::TemplateDialog& dialog = window.Window();
    dialog.SetControlTextId(kStatusLine, kSettingStatus);
    // The setting button is left out of this list: it is not disabled here and takes the abort
    // caption instead.
    for (int id : {kDeviceList, kReSearchButton, kNasCallButton, kConnectButton, kMountButton}) {
        dialog.EnableControl(id, false);
    }
    dialog.SetControlTextId(kSettingButton, kAbortCaption);
    // Taken before WriteTemporaryAddress works on the record, so BeginAddressSetting gets the MAC
    // address that the record had on entry.
    const protocol::MacAddress pending = record.GetBlock(Block::Primary).macAddress;
    WriteTemporaryAddress(record, address, mask, gateway);
    window.OpenEndpoint();
    window.Client().SendSetAddress(kDevicePort, &ref, record, nullptr, nullptr);
    window.BeginAddressSetting(pending);
}

}  // namespace norvane::address
