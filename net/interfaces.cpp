/*
 * Answers questions about local interfaces by filtering a fresh ListInterfaces result on each
 * call, so changes show up at once.
 */
#include "net/interfaces.h"

#include <algorithm>

namespace norvane::net {

bool IsOwnAddress(uint32_t address) {
    return std::ranges::any_of(ListInterfaces(), [address](const LocalInterface& entry) {
        return entry.address == address;
    });
}

std::vector<unsigned> BroadcastInterfaces() {
    std::vector<unsigned> indices;
    for (const LocalInterface& entry : ListInterfaces()) {
        if (!entry.up || !entry.broadcast || entry.loopback || entry.index == 0) {
            continue;
        }
        // An interface with several addresses is listed several times; a second entry would send
        // the broadcast twice.
        if (std::ranges::find(indices, entry.index) == indices.end()) {
            indices.push_back(entry.index);
        }
    }
    return indices;
}

}  // namespace norvane::net
