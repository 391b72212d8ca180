/*
 * Picks a way to manage the selected appliance and starts it. ManageDevice turns the record into
 * offer bits, ShowManageMenu maps these to a command, and once the address is resolved a switch
 * starts Remote Desktop or builds a page URL. Pages pass through OpenPage, which checks the host
 * before OpenUrl gets the URL.
 */
#include "actions/manage_menu.h"

#include <vector>

#include "actions/action_messages.h"
#include "actions/device_action_window.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::actions {
namespace {

// Where the three record kinds differ: Remote Desktop on an appliance
// without it gives the secure page on port 8098 (kinds 1 and 3) or message
// 130 (kind 2).
bool HasSecureFallback(uint32_t recordKind) {
    return recordKind != protocol::kRecordTorvexDisks;
}

// Items are written in Japanese, the source language, and shown in the user's.
platform::MenuItem Item(int command, const char* text) {
    return {command, std::string(res::Translate("Menu", text)), false};
}

// Carries command 0, the value of CommandNone, so it cannot be taken for a real command.
const platform::MenuItem kSeparator{0, {}, true};

// Opens a management page unless its URL would leave the appliance.
void OpenPage(DeviceActionWindow& window, const std::string& url, const std::string& address) {
    // Part of a URL can come from the appliance's own record, so the finished URL is compared with
    // the address it was built for.
    if (!app::KeepsHost(url, address)) {
        window.Boxes().ShowMessage(res::LoadString(res::kForeignHostUrlText),
                                   res::LoadString(res::kProductNameText),
                                   platform::kMbOk | platform::kMbIconExclamation);
        return;
    }
    OpenUrl(window.Option(), window.Launcher(), url);
}

}  // namespace

int ShowManageMenu(platform::PopupMenu& menu, int x, int y, uint8_t bits) {
    // The bits are compared as one whole value, so only a lone offer matches a case; OfferWebUi
    // together with OfferDuvavi matches none and goes on to the menu. No offer at all still gives
    // Remote Desktop, and ManageDevice then decides by the record between the session, the secure
    // page and the message.
    switch (bits) {
        case 0:
        case app::OfferRemoteDesktop:
            return CommandRemoteDesktop;
        case app::OfferWebUi:
            return CommandWebUi;
        case app::OfferRavarOdor:
            return CommandRavarOdor;
        case app::OfferDuvavi:
            return CommandDuvavi;
        default:
            break;
    }
    std::vector<platform::MenuItem> items;
    if (bits & app::OfferWebUi) {
        items.push_back(Item(CommandWebUi, "Web UI で接続"));
    }
    if (bits & app::OfferRemoteDesktop) {
        items.push_back(kSeparator);
        items.push_back(Item(CommandRemoteDesktop, "リモートデスクトップで接続"));
    }
    if (bits & app::OfferRavarOdor) {
        items.push_back(kSeparator);
        items.push_back(Item(CommandRavarOdor, "RavarOdor に接続"));
    }
    if (bits & app::OfferDuvavi) {
        items.push_back(kSeparator);
        items.push_back(Item(CommandDuvavi, "DUVAVI に接続"));
    }
    return menu.ShowPopupMenu(x, y, items);
}

void ManageDevice(DeviceActionWindow& window, const SelectedDevice& device, int x, int y,
                  int& choice) {
    const uint32_t recordKind = device.recordKind;
    const protocol::DeviceRecord& record = device.record;
    if (choice == CommandNone) {
        // Written straight into the caller's variable, so the command is still there after the
        // return and a later call with it skips the menu.
        choice = ShowManageMenu(window.Menu(), x, y, OfferBits(recordKind, record));
        if (choice == CommandNone) {
            return;
        }
    }
    std::string address;
    if (ResolveSelectedAddress(window, device, address) == 0) {
        return;
    }
    switch (choice) {
        case CommandRemoteDesktop:
            // The flag is tested again because command 2 does not prove the offer: it also comes
            // from empty offer bits or from a remembered choice.
            if (record.flags() & protocol::FlagRemoteDesktop) {
                window.Launcher().StartRemoteDesktop(address);
            } else if (HasSecureFallback(recordKind)) {
                OpenPage(window, app::SecureFallbackUrl(address), address);
            } else {
                ShowNotSupported(window.Boxes());
            }
            break;
        case CommandWebUi:
            OpenPage(window, app::WebUiUrl(address, record), address);
            break;
        case CommandRavarOdor:
            OpenPage(window, app::TailUrl(address, record.Text(protocol::kRavarOdorUrlTail)),
                     address);
            break;
        case CommandDuvavi:
            OpenPage(window, app::TailUrl(address, record.Text(protocol::kDuvaviUrlTail)), address);
            break;
        default:
            break;
    }
}

}  // namespace norvane::actions
