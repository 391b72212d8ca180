#include "address/temporary_address.h"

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

// The network a block asks for: its own when usable, else none.
uint32_t WantedNetwork(const protocol::DeviceRecord& record, uint32_t recordKind, Block block) {
    if (!record.IsAddressUsable(recordKind, block)) {
        return 0;
    }
    const protocol::AddressBlock value = record.GetBlock(block);
    return value.address & value.subnetMask;
}

uint32_t NetworkOfAdapter(const net::AdapterInfo& adapter) {
    return CNetInfo::NetworkOf(adapter.address, adapter.subnetMask);
}

// The appliance's address, the network it needs and the adapter to reach
// it by; nullptr adapter when this computer has none with an address.
struct Choice {
    uint32_t address = 0;
    uint32_t network = 0;
    const net::AdapterInfo* adapter = nullptr;
};

Choice ChooseBlock(const CNetInfo& netInfo, uint32_t recordKind,
                   const protocol::DeviceRecord& record, Block block) {
    Choice choice;
    choice.address = record.GetBlock(block).address;
    choice.network = WantedNetwork(record, recordKind, block);
    choice.adapter = netInfo.FindAdapterForNetwork(choice.network);
    return choice;
}

Choice ChooseAddress(const CNetInfo& netInfo, uint32_t recordKind, protocol::DeviceRecord& record) {
    if ((record.flags() & protocol::FlagAdapters12) == 0) {
        return ChooseBlock(netInfo, recordKind, record, Block::Primary);
    }
    FollowAdapterHardwareAddress(recordKind, record);
    Choice choice = ChooseBlock(netInfo, recordKind, record, Block::Adapter0);
    if (choice.adapter == nullptr) {
        return choice;
    }
    const protocol::AddressBlock second = record.GetBlock(Block::Adapter1);
    if (choice.address != 0 && choice.network != NetworkOfAdapter(*choice.adapter)) {
        // The second adapter's network as reported, usable or not.
        const uint32_t reported = second.address & second.subnetMask;
        for (int i = 0; i < netInfo.AdapterCount(); ++i) {
            const net::AdapterInfo* local = netInfo.Adapter(i);
            if (local->address != 0 && NetworkOfAdapter(*local) == reported) {
                choice.address = second.address;
                choice.network = WantedNetwork(record, recordKind, Block::Adapter1);
                choice.adapter = local;
                break;
            }
        }
    } else if (choice.address == 0 && second.address != 0) {
        choice = ChooseBlock(netInfo, recordKind, record, Block::Adapter1);
    }
    return choice;
}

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
    Choice choice = ChooseAddress(netInfo, recordKind, record);
    if (choice.adapter == nullptr) {
        return 0;
    }
    if (choice.network != NetworkOfAdapter(*choice.adapter)) {
        const int answer = platform::MessageBox(
            &window.Window(), res::LoadString(kDifferentNetworkQuestion),
            res::LoadString(kProductName), platform::MB_YESNO | platform::MB_ICONEXCLAMATION);
        if (answer == platform::IDYES) {
            choice.address = 0;
        }
    }
    if (choice.address != 0) {
        return FormatAddress(choice.address, &text);
    }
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
    for (int id : {kDeviceList, kReSearchButton, kNasCallButton, kConnectButton, kMountButton}) {
        dialog.EnableControl(id, false);
    }
    dialog.SetControlTextId(kSettingButton, kAbortCaption);
    const protocol::MacAddress pending = record.GetBlock(Block::Primary).macAddress;
    WriteTemporaryAddress(record, address, mask, gateway);
    window.OpenEndpoint();
    window.Client().SendSetAddress(kDevicePort, &ref, record, nullptr, nullptr);
    window.BeginAddressSetting(pending);
}

}  // namespace norvane::address
