#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/device_record.h"

namespace norvane::app {

// The ways of reaching an appliance's management, as the menu offers them
// and norvane-find reports them. Addresses are dotted; URLs UTF-8.

// Offer bits: the ways an appliance's record says it supports.
enum OfferBit : uint8_t {
    OfferWebUi = 1,
    OfferRavarOdor = 2,
    OfferDuvavi = 4,
    OfferRemoteDesktop = 8,
};

// The offer bits of a record listed under `recordKind` (1, 2 or 3).
uint8_t OfferBits(uint32_t recordKind, const protocol::DeviceRecord& record);

// "http://address[:port][/webUiPath]".
std::string WebUiUrl(const std::string& address, const protocol::DeviceRecord& record);
// "http://address" followed by the appliance's tail as it stands.
std::string TailUrl(const std::string& address, const std::string& tail);
// Remote Desktop on an appliance of kind 1 or 3 that offers nothing.
std::string SecureFallbackUrl(const std::string& address);

// True when `url` ("http://" or "https://") names the host `address` itself:
// what follows the address is nothing, or begins with "/", "?", "#" or a
// port (":" and digits). A tail that would make the address user
// information or part of another host name moves the URL to another host.
bool KeepsHost(const std::string& url, const std::string& address);

// The management pages an appliance offers at `address`; nothing for a page
// it does not offer or whose URL would not name the address.
struct ManagementUrls {
    std::optional<std::string> webUi;      // http://address[:port][/path]
    std::optional<std::string> ravarOdor;  // http://address + the appliance's tail
    std::optional<std::string> duvavi;
};
ManagementUrls BuildManagementUrls(uint32_t recordKind, const protocol::DeviceRecord& record,
                                   const std::string& address);

}  // namespace norvane::app
