/*
 * Decides which reported errors count as silence: only ICMP type 3, code 1 from this computer
 * gives the time-out code, everything else 0.
 */
#include "net/echo_probe.h"

namespace norvane::net {

namespace {

constexpr uint8_t kDestinationUnreachable = 3;
constexpr uint8_t kHostUnreachable = 1;

}  // namespace

int EchoErrorCode(bool icmpMessage, uint8_t type, uint8_t code, bool fromThisComputer) {
    const bool resolutionFailed = icmpMessage && fromThisComputer &&
                                  type == kDestinationUnreachable && code == kHostUnreachable;
    return resolutionFailed ? kWsaEtimedout : 0;
}

}  // namespace norvane::net
