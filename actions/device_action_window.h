#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "actions/browser_choice.h"
#include "address/temporary_address.h"
#include "platform/launcher.h"
#include "platform/popup_menu.h"
#include "protocol/device_record.h"
#include "protocol/list_row_ref.h"

namespace norvane::actions {

// What the device actions need of the main window, on its thread.
class DeviceActionWindow : public address::AddressSettingWindow {
public:
    // Ends a running search: no ticks left, the endpoint closed, the status
    // line empty, the re-search button captioned for a new search.
    virtual void StopSearch() = 0;
    virtual void CloseEndpoint() = 0;
    // True while a temporary address is being set.
    virtual bool IsSettingAddress() const = 0;
    virtual void EndAddressSetting() = 0;
    // The first selected row of the device list, or -1.
    virtual int SelectedRow() const = 0;
    // Row n of the list shows the record named by the n-th reference.
    virtual const std::vector<protocol::ListRowRef>& rowRefs() const = 0;
    // By RecordKind - 1.
    virtual const std::array<std::vector<protocol::DeviceRecord>, 3>& listedRecords() const = 0;
    // Changes whenever the listed records change (DeviceList::Generation).
    virtual uint64_t ListGeneration() const = 0;
    // An action's edits of its copy, written back while the list has not
    // changed since the lookup (DeviceList::WriteBack).
    virtual bool WriteBackRecord(uint64_t generation, const protocol::ListRowRef& ref,
                                 const protocol::DeviceRecord& original,
                                 const protocol::DeviceRecord& edited) = 0;
    // How URLs are opened, decided at start-up.
    virtual const COption& Option() const = 0;
    virtual platform::PopupMenu& Menu() = 0;
    virtual platform::Launcher& Launcher() = 0;
};

}  // namespace norvane::actions
