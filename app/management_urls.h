#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/device_record.h"

namespace norvane::app {

// The management pages of an appliance listed under `recordKind` (1, 2 or
// 3) at `address` (dotted), as the management menu offers and builds them;
// nothing for a page the appliance does not offer.
struct ManagementUrls {
    std::optional<std::string> webUi;      // http://address[:port][/path]
    std::optional<std::string> ravarOdor;  // http://address + the appliance's tail
    std::optional<std::string> duvavi;
};
ManagementUrls BuildManagementUrls(uint32_t recordKind, const protocol::DeviceRecord& record,
                                   const std::string& address);

}  // namespace norvane::app
