/*
 * Works out how an appliance can be managed, lets the user pick a way and starts it. ManageDevice
 * drives the path: OfferBits turns the record into a bit set, ShowManageMenu turns that into a
 * command, the address is resolved, and the command ends in a browser URL, a remote desktop client
 * or a message. The kind table decides how the Web UI is detected and what Remote Desktop does
 * without support.
 */
#include "actions/manage_menu.h"

#include <QMenu>
#include <QPoint>

#include "actions/action_messages.h"
#include "actions/device_action_window.h"
#include "actions/remote_desktop.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/template_dialog.h"
#include "res/string_table.h"

namespace norvane::actions {
namespace {

constexpr uint32_t kWebUiOsBit = 0x80;
constexpr int32_t kNoPort = -1;
constexpr int32_t kKind2NoWebUi = 0x00FFFFFF;

// Where the three record kinds differ.
struct KindTraits {
    // The Web UI is offered by bit 7 of the OS code, else by the port.
    bool webUiByOsCode;
    // Remote Desktop on an appliance without it: the secure page on port
    // 8098, else message 130.
    bool secureUrlFallback;
};
constexpr KindTraits kKinds[3] = {{true, true}, {false, false}, {true, true}};

// Kinds count from 1, so kind 2 reads kKinds[1]; a value other than 1, 2 or 3 would index outside
// the table.
const KindTraits& TraitsOf(uint32_t recordKind) {
    return kKinds[recordKind - 1];
}

// Items are written in Japanese, the source language, and shown in the user's.
void AddItem(QMenu& menu, int command, const char* text) {
    menu.addAction(platform::FromUtf8(res::Translate("Menu", text)))->setData(command);
}

}  // namespace

// The bits add up: a kind 1 record with OS code 0x80, the Remote Desktop flag and no URL tails
// gives 1 | 8 = 9. For kind 2 the OS code is ignored and the port decides.
uint8_t OfferBits(uint32_t recordKind, const protocol::DeviceRecord& record) {
    uint8_t bits = 0;
    const bool webUi = TraitsOf(recordKind).webUiByOsCode ? (record.osCode() & kWebUiOsBit) != 0
                                                          : record.webUiPort() != kKind2NoWebUi;
    if (webUi) {
        bits |= OfferWebUi;
    }
    if (!record.RawText(protocol::kRavarOdorUrlTail).empty()) {
        bits |= OfferRavarOdor;
    }
    if (!record.RawText(protocol::kDuvaviUrlTail).empty()) {
        bits |= OfferDuvavi;
    }
    if (record.flags() & protocol::FlagRemoteDesktop) {
        bits |= OfferRemoteDesktop;
    }
    return bits;
}

int ShowManageMenu(QWidget* owner, int x, int y, uint8_t bits) {
    // Only a single bit or none is settled here; 9 goes on to the menu. With no offer Remote
    // Desktop is still returned, and ManageDevice then picks the secure page or message 130 by
    // record kind.
    switch (bits) {
        case 0:
        case OfferRemoteDesktop:
            return CommandRemoteDesktop;
        case OfferWebUi:
            return CommandWebUi;
        case OfferRavarOdor:
            return CommandRavarOdor;
        case OfferDuvavi:
            return CommandDuvavi;
        default:
            break;
    }
    QMenu menu(owner);
    // A menu may begin with a separator.
    menu.setSeparatorsCollapsible(false);
    if (bits & OfferWebUi) {
        AddItem(menu, CommandWebUi, "Web UI で接続");
    }
    // Each item after the Web UI brings its own separator, so bits 10 (2 | 8) give separator,
    // Remote Desktop, separator, RavarOdor.
    if (bits & OfferRemoteDesktop) {
        menu.addSeparator();
        AddItem(menu, CommandRemoteDesktop, "リモートデスクトップで接続");
    }
    if (bits & OfferRavarOdor) {
        menu.addSeparator();
        AddItem(menu, CommandRavarOdor, "RavarOdor に接続");
    }
    if (bits & OfferDuvavi) {
        menu.addSeparator();
        AddItem(menu, CommandDuvavi, "DUVAVI に接続");
    }
    const QAction* chosen = menu.exec(QPoint(x, y));
    return chosen == nullptr ? CommandNone : chosen->data().toInt();
}

// Port -1 and an empty path each drop their part: port 8080 with path "admin" appends
// ":8080/admin", port -1 with the same path just "/admin".
std::string WebUiUrl(const std::string& address, const protocol::DeviceRecord& record) {
    std::string url = "http://" + address;
    if (record.webUiPort() != kNoPort) {
        url += ":" + std::to_string(record.webUiPort());
    }
    if (!record.RawText(protocol::kWebUiPath).empty()) {
        url += "/" + record.Text(protocol::kWebUiPath);
    }
    return url;
}

// The choice belongs to the caller and keeps the command after the return, so a caller that wants
// the menu again must set it to 0 first.
void ManageDevice(DeviceActionWindow& window, const SelectedDevice& device, int x, int y,
                  int& choice) {
    const uint32_t recordKind = device.recordKind;
    protocol::DeviceRecord record = device.record;
    if (choice == CommandNone) {
        choice = ShowManageMenu(&window.Window(), x, y, OfferBits(recordKind, record));
        if (choice == CommandNone) {
            return;
        }
    }
    std::string address;
    if (address::ResolveDeviceAddress(window, recordKind, record, device.ref, address) == 0) {
        return;
    }
    switch (choice) {
        case CommandRemoteDesktop:
            if (record.flags() & protocol::FlagRemoteDesktop) {
                StartRemoteDesktop(address);
            } else if (TraitsOf(recordKind).secureUrlFallback) {
                OpenUrl(window.Option(), "https://" + address + ":8098");
            } else {
                ShowNotSupported(&window.Window());
            }
            break;
        case CommandWebUi:
            OpenUrl(window.Option(), WebUiUrl(address, record));
            break;
        case CommandRavarOdor:
            // The tail follows the address as stored, so any port or slash has to be part of it,
            // unlike the path in WebUiUrl.
            OpenUrl(window.Option(),
                    "http://" + address + record.Text(protocol::kRavarOdorUrlTail));
            break;
        case CommandDuvavi:
            OpenUrl(window.Option(), "http://" + address + record.Text(protocol::kDuvaviUrlTail));
            break;
        default:
            break;
    }
}

}  // namespace norvane::actions
