#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "actions/browser_choice.h"
#include "address/temporary_address.h"
#include "protocol/device_record.h"
#include "protocol/list_row_ref.h"

namespace norvane::actions {

// What the device actions need of the main window, on its thread. The
// window's controls are reached through Window() by the window's own IDs.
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
    virtual std::array<std::vector<protocol::DeviceRecord>, 3>& listedRecords() = 0;
    // How URLs are opened, decided at start-up.
    virtual const COption& Option() const = 0;
};

}  // namespace norvane::actions
