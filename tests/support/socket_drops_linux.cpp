/*
 * Reads the kernel's memory counters of a socket and returns its dropped datagrams, or 0 when the
 * call fails.
 */
#include <linux/sock_diag.h>
#include <sys/socket.h>

#include "discovery_udp_peer.h"

namespace norvane::testing_support {

uint32_t DroppedDatagrams(int fd) {
    uint32_t meminfo[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof meminfo;
    getsockopt(fd, SOL_SOCKET, SO_MEMINFO, meminfo, &length);
    return meminfo[SK_MEMINFO_DROPS];
}

}  // namespace norvane::testing_support
