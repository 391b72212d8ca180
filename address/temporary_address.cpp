#include "address/temporary_address.h"

#include "address/device_address_choice.h"
#include "address/ip_adr_dialog.h"
#include "address/temporary_record.h"
#include "net/net_info.h"
#include "platform/dialog_logic.h"
#include "platform/message_box.h"
#include "protocol/host_conf_packet.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::address {

using net::CNetInfo;
using protocol::Block;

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
        const int answer = window.Boxes().ShowMessage(
            res::LoadString(res::kDifferentNetworkQuestion), res::LoadString(res::kProductNameText),
            platform::kMbYesNo | platform::kMbIconExclamation);
        if (answer == platform::kIdYes) {
            choice.address = 0;
        }
    }
    if (choice.address != 0) {
        return FormatAddress(choice.address, &text);
    }
    CIpAdrDlg dialog(choice.adapter, window.Dialogs(), window.Prober());
    if (dialog.DoModal() == platform::kIdOk) {
        AssignTemporaryAddress(window, record, ref, dialog.resultAddress, dialog.resultMask,
                               dialog.resultGateway);
    }
    return 0;
}

void AssignTemporaryAddress(AddressSettingWindow& window, protocol::DeviceRecord& record,
                            const protocol::ListRowRef& ref, uint32_t address, uint32_t mask,
                            uint32_t gateway) {
    const protocol::MacAddress pending = record.GetBlock(Block::Primary).macAddress;
    WriteTemporaryAddress(record, address, mask, gateway);
    window.OpenEndpoint();
    window.Client().SendSetAddress(protocol::kAppliancePort, &ref, record, nullptr, nullptr);
    window.BeginAddressSetting(pending);
}

}  // namespace norvane::address
