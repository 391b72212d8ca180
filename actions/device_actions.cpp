/*
 * Turns clicks in the main window into actions on the selected appliance. WireControls ties the
 * buttons and the list's double click to the handlers, which look up the selected device and do
 * nothing more when there is none. Call, connect and mount differ just in the function given to
 * ActOnSelected, while the setting button and the double click reach the menu through
 * ManageSelectedDevice. Those two reset menuChoice first, because ManageDevice writes the chosen
 * command into it.
 */
#include "actions/device_actions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCursor>
#include <QEvent>

#include "actions/device_action_window.h"
#include "actions/device_call.h"
#include "actions/manage_menu.h"
#include "actions/selected_device.h"
#include "actions/share_access.h"
#include "platform/qt/template_dialog.h"

namespace norvane::actions {

CDeviceActions::CDeviceActions(DeviceActionWindow& window) : window(window) {}

void CDeviceActions::WireControls() {
    platform::TemplateDialog& dialog = window.Window();
    const struct {
        int id;
        void (CDeviceActions::*handler)();
    } buttons[] = {
        {kSettingButton, &CDeviceActions::OnSetting},
        {kNasCallButton, &CDeviceActions::OnNasCall},
        {kConnectButton, &CDeviceActions::OnConnect},
        {kMountButton, &CDeviceActions::OnMount},
    };
    // A control that is missing or of another class is skipped, since qobject_cast then gives
    // null. A second call would connect each button again and run its handler twice per click.
    for (const auto& button : buttons) {
        if (auto* control = qobject_cast<QAbstractButton*>(dialog.Control(button.id))) {
            connect(control, &QAbstractButton::clicked, this, button.handler);
        }
    }
    // The list's own double-click signal needs a row under the cursor; the
    // handler acts on the selected row wherever the click lands.
    if (auto* list = qobject_cast<QAbstractItemView*>(dialog.Control(kDeviceList))) {
        // Mouse events of an item view arrive at its viewport, not at the view itself.
        listViewport = list->viewport();
        listViewport->installEventFilter(this);
    }
}

bool CDeviceActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listViewport && event->type() == QEvent::MouseButtonDblClick) {
        OnDblclkDeviceList();
    }
    // Nothing is consumed: the list still handles the double click itself once the handler has
    // returned.
    return false;
}

void CDeviceActions::OnSetting() {
    if (window.IsSettingAddress()) {
        window.EndAddressSetting();
        return;
    }
    const QWidget* button = window.Window().Control(kSettingButton);
    // The menu wants screen coordinates, hence the mapping; a missing button leaves it at (0, 0).
    const QPoint topLeft = button != nullptr ? button->mapToGlobal(QPoint(0, 0)) : QPoint();
    menuChoice = 0;
    ManageSelectedDevice(topLeft.x(), topLeft.y());
}

void CDeviceActions::OnDblclkDeviceList() {
    const QPoint cursor = QCursor::pos();
    menuChoice = 0;
    ManageSelectedDevice(cursor.x(), cursor.y());
}

void CDeviceActions::OnNasCall() {
    ActOnSelected(CallDevice);
}

void CDeviceActions::OnConnect() {
    ActOnSelected(OpenShares);
}

void CDeviceActions::OnMount() {
    ActOnSelected(MapShare);
}

void CDeviceActions::ActOnSelected(void (*action)(DeviceActionWindow&, const SelectedDevice&)) {
    if (window.IsSettingAddress()) {
        window.EndAddressSetting();
        return;
    }
    if (const std::optional<SelectedDevice> device = LookUpSelectedDevice(window)) {
        action(window, *device);
    }
}

void CDeviceActions::ManageSelectedDevice(int x, int y) {
    const std::optional<SelectedDevice> device = LookUpSelectedDevice(window);
    if (device) {
        ManageDevice(window, *device, x, y, menuChoice);
    }
}

}  // namespace norvane::actions
