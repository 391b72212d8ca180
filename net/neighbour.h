#pragma once

#include <cstdint>

namespace norvane::net {

// What the system's neighbour table (address resolution) knows of an
// address on a local link.
enum class NeighbourState {
    kUnknown,     // no entry, or it cannot be read
    kUnanswered,  // resolution is under way or found nobody
    kAnswered,    // a host answered with its link-layer address
};

// The entry for `addressNetworkOrder`. Needs no privilege. A host that
// drops echo requests still answers address resolution, so an echo request
// that timed out leaves a kAnswered entry behind for it.
NeighbourState LookUpNeighbour(uint32_t addressNetworkOrder);

// The Linux entry states (NUD_*) in the meaning above: reachable, stale,
// delay, probe and permanent with a link-layer address are an answer;
// incomplete and failed are none.
NeighbourState NeighbourStateOf(uint16_t nudState, bool hasLinkAddress);

}  // namespace norvane::net
