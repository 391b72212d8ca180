#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "address/echo_prober.h"
#include "net/adapter_source.h"
#include "protocol/device_record.h"
#include "protocol/discovery_client.h"
#include "protocol/list_row_ref.h"

namespace norvane::platform {
class DialogRunner;
class MessageBoxes;
}  // namespace norvane::platform

namespace norvane::address {

// What the temporary address flow needs of the main window.
class AddressSettingWindow {
public:
    virtual ~AddressSettingWindow() = default;

    // The flow's question, and its dialogs, over the window.
    virtual platform::MessageBoxes& Boxes() = 0;
    virtual platform::DialogRunner& Dialogs() = 0;
    virtual int OpenEndpoint() = 0;
    virtual protocol::CHostConf_Client& Client() = 0;
    // Puts the window into the address-setting state, awaiting `pendingMac`:
    // the window's look for the wait (status text 114, the list and the
    // other buttons disabled, button 1011 relabelled to end it), and the
    // one-second tick timer (re)started.
    virtual void BeginAddressSetting(const protocol::MacAddress& pendingMac) = 0;

    // The adapters the flow compares with; this computer's unless a test
    // gives its own.
    virtual net::NetInfoSource& AdapterSource() { return net::SystemNetInfoSource(); }
    // The echo requests of the free address search.
    virtual std::shared_ptr<EchoProber> Prober() { return MakeSocketEchoProber(); }
};

// The address an action on an appliance may use. `record` is the appliance's
// entry in the window's listed records of `recordKind` (1, 2 or 3) and may be
// changed in place; `ref` is its row's reference. Returns the length of
// `text` (dotted, never 0 when filled) when the action may go on, and 0 when
// it must end: no local adapter, the user cancelled, or a temporary address
// is now being set (the window is then in the address-setting state). Shows
// its own messages; callers show none.
int ResolveDeviceAddress(AddressSettingWindow& window, uint32_t recordKind,
                         protocol::DeviceRecord& record, const protocol::ListRowRef& ref,
                         std::string& text);

// "%d.%d.%d.%d" of a host-order value into `text` when given; its length.
int FormatAddress(uint32_t value, std::string* text);

// Writes the temporary address into `record`, broadcasts the set-address
// request for it and puts the window into the address-setting state.
void AssignTemporaryAddress(AddressSettingWindow& window, protocol::DeviceRecord& record,
                            const protocol::ListRowRef& ref, uint32_t address, uint32_t mask,
                            uint32_t gateway);

}  // namespace norvane::address
