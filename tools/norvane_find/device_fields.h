#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "net/net_info.h"
#include "protocol/device_record.h"
#include "protocol/list_row_ref.h"

namespace norvane::find {

// The named, typed values of one listed appliance for --json: what its row
// shows, as numbers, booleans, lists and nulls in place of display texts;
// the hardware address by which the search tells it apart from the others
// of its kind; the management pages built with the address that an action
// would use from this computer (`netInfo`'s adapters).
nlohmann::ordered_json DeviceFields(const protocol::DeviceRecord& record,
                                    const protocol::ListRowRef& ref, const net::CNetInfo& netInfo);

// One appliance of --json: {"packetIdKind":..,"recordKind":..,"cells":[16
// texts],"fields":{..}}.
nlohmann::ordered_json DeviceObject(const protocol::DeviceRecord& record,
                                    const protocol::ListRowRef& ref, const net::CNetInfo& netInfo);

// Compact JSON text. Bytes that are no UTF-8 become U+FFFD; control
// characters are escaped, DEL and C1 too, so that the text is safe on a
// terminal.
std::string JsonText(const nlohmann::ordered_json& value);

}  // namespace norvane::find
