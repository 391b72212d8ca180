#pragma once

#include <cstdint>

#include "net/ws2_base.h"

namespace norvane::net {

// Datagrams tied to one local interface, whatever the routes say: a peer on
// another IP network of the same segment has no route back otherwise.
// Addresses are host order; results and errors as the socket wrapper's.

// Where a datagram came from and how it reached us.
struct DatagramOrigin {
    uint32_t source = 0;
    uint16_t sourcePort = 0;
    uint32_t destination = 0;  // the packet's destination address
    unsigned interfaceIndex = 0;
};

// Makes every later receive tell its destination and interface.
int ReportReceivingInterface(CWS2Base& socket, int* error);
// One datagram, with its origin filled in.
int ReceiveWithInterface(CWS2Base& socket, void* buffer, int size, DatagramOrigin* origin,
                         int flags, int* error);
// Out of interface `interfaceIndex` from `source` (0: the interface chooses).
int SendThroughInterface(CWS2Base& socket, const void* data, int length, uint32_t destination,
                         uint16_t port, unsigned interfaceIndex, uint32_t source, int flags,
                         int* error);

}  // namespace norvane::net
