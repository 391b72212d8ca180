#pragma once

#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstdint>
#include <functional>

namespace norvane::net {

// Runs one rtnetlink dump: `request` with the message body `body` (its
// family first), every answer of type `answer` handed to `visit`. False when
// the socket, the request or an answer failed, or the kernel answered with
// an error.
template <typename Body>
bool Dump(uint16_t request, uint16_t answer, const Body& body,
          const std::function<void(const nlmsghdr*)>& visit);

bool DumpBytes(uint16_t request, uint16_t answer, const void* body, uint32_t size,
               const std::function<void(const nlmsghdr*)>& visit);

template <typename Body>
bool Dump(uint16_t request, uint16_t answer, const Body& body,
          const std::function<void(const nlmsghdr*)>& visit) {
    return DumpBytes(request, answer, &body, sizeof(body), visit);
}

// Every attribute of one answer whose fixed part is a `Body`.
template <typename Body, typename Visit>
void ForEachAttribute(const nlmsghdr* header, Visit visit) {
    const auto* body = static_cast<const Body*>(NLMSG_DATA(header));
    int length = static_cast<int>(header->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof(Body)));
    for (auto* attribute = reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(body) +
                                                           NLMSG_ALIGN(sizeof(Body)));
         RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        visit(attribute);
    }
}

}  // namespace norvane::net
