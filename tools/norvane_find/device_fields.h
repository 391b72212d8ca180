#pragma once

#include <nlohmann/json.hpp>

#include "net/net_info.h"
#include "protocol/device_record.h"
#include "protocol/list_row_ref.h"

namespace norvane::find {

// The named, typed values of one listed appliance for --json: what its row
// shows, as numbers, booleans, lists and nulls in place of display texts;
// the management pages built with the address that an action would use
// from this computer (`netInfo`'s adapters).
nlohmann::ordered_json DeviceFields(const protocol::DeviceRecord& record,
                                    const protocol::ListRowRef& ref, const net::CNetInfo& netInfo);

}  // namespace norvane::find
