#pragma once

#include <cstdint>

#include "platform/message_target.h"

namespace norvane::address {

// What the search dialog hands its worker.
struct SearchParams {
    platform::MessageTarget* notifyWindow = nullptr;
    uint32_t notifyMessage = 1124;
    int32_t timeoutMs = 2000;
    int32_t attempts = 3;
    uint32_t address = 0;  // host order
    uint32_t subnetMask = 0;
    int32_t mode = 1;  // 1: find a free address, 2: check `address`
};

}  // namespace norvane::address
