#pragma once

#include <string_view>

#include "net/ws2_base.h"

namespace norvane::net {

// CWS2Base::EchoProbe sends one request and waits for its answer:
//   1, error 0      an echo reply came back;
//   0, error 10060  nothing came back in time, or this computer could not
//                   resolve the address on the local link (nobody there);
//   0, error 10013  neither an ICMP datagram socket (net.ipv4.ping_group_range)
//                   nor a raw socket (cap_net_raw) may be opened: nothing can
//                   be probed, which must not be taken for "in use";
//   0, error 0      any other answer (destination unreachable from another
//                   host, ...) or failure.

// The request's payload, sent without a terminator.
inline constexpr std::string_view kEchoPayload = "ICMP SEND DATA";
inline constexpr int kEchoNotPermitted = kWsaEacces;

}  // namespace norvane::net
