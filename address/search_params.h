#pragma once

#include <cstdint>

#include "platform/message_target.h"

namespace norvane::address {

// What the worker searches for.
inline constexpr int32_t kFindFreeAddress = 1;
inline constexpr int32_t kCheckAddress = 2;

// What the search dialog hands its worker.
struct SearchParams {
    platform::MessageTarget* notifyWindow = nullptr;
    uint32_t notifyMessage = 1124;
    int32_t timeoutMs = 2000;
    int32_t attempts = 3;
    uint32_t address = 0;  // host order
    uint32_t subnetMask = 0;
    int32_t mode = kFindFreeAddress;  // or kCheckAddress: check `address`
};

// The search of `mode` around address/mask with `attempts` echo requests of
// timeoutMs each; where it reports is left to the caller.
inline SearchParams MakeSearchParams(int mode, uint32_t address, uint32_t mask, int attempts,
                                     int timeoutMs) {
    SearchParams params;
    params.timeoutMs = timeoutMs;
    params.attempts = attempts;
    params.address = address;
    params.subnetMask = mask;
    params.mode = mode;
    return params;
}

}  // namespace norvane::address
