#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane::find {

// Exit statuses, as the usage text gives them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct FindOptions {
    double seconds = 3;
    bool json = false;
    bool csv = false;
    bool noHeader = false;
    bool trace = false;
    bool help = false;
    // --watch: a search every `interval` seconds, one JSON line per
    // appliance that appears, changes or has missed `missingAfter` searches.
    bool watch = false;
    double interval = 10;
    int missingAfter = 3;
    // The free address search instead of a search for appliances: mode 1
    // finds a free address in the network, mode 2 checks one address.
    int addressMode = 0;
    uint32_t address = 0;
    uint32_t mask = 0;
    int attempts = 3;
    int timeoutMs = 2000;
    // --set-address: the appliance by its hardware address gets `address`,
    // `mask` and `gateway`, unless the address is in use (or --no-check).
    bool setAddress = false;
    std::array<uint8_t, 6> mac{};
    uint32_t gateway = 0;
    bool noCheck = false;
};

// How long --set-address waits for the appliance to answer again.
inline constexpr double kSetAddressSeconds = 60;

// "00:90:fe:0a:1b:2c", also with "-" and in upper case.
bool ParseMac(const std::string& text, std::array<uint8_t, 6>* mac);

// Reads the command line (without the program name). On failure returns
// false and says why in `error`.
bool ParseFindOptions(const std::vector<std::string>& args, FindOptions* options,
                      std::string* error);

extern const char* const kFindUsage;

}  // namespace norvane::find
