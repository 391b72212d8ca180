#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <cstddef>

namespace norvane::net {

// One sendmsg of a datagram out of interface `interfaceIndex` whatever the
// routes say, from `source` (network order; 0 lets the interface choose).
// The result and errno are sendmsg's.
ssize_t SendThroughInterface(int fd, const void* data, size_t length, const sockaddr_in& to,
                             int interfaceIndex, in_addr_t source, int flags);

}  // namespace norvane::net
