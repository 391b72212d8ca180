#include "net/neighbour.h"

namespace norvane::net {

namespace {

// The Linux neighbour states, as rtnetlink reports them.
constexpr uint16_t kIncomplete = 0x01;
constexpr uint16_t kReachable = 0x02;
constexpr uint16_t kStale = 0x04;
constexpr uint16_t kDelay = 0x08;
constexpr uint16_t kProbe = 0x10;
constexpr uint16_t kFailed = 0x20;
constexpr uint16_t kPermanent = 0x80;

}  // namespace

NeighbourState NeighbourStateOf(uint16_t nudState, bool hasLinkAddress) {
    if ((nudState & (kIncomplete | kFailed)) != 0) {
        return NeighbourState::kUnanswered;
    }
    const bool answered = (nudState & (kReachable | kStale | kDelay | kProbe | kPermanent)) != 0;
    return answered && hasLinkAddress ? NeighbourState::kAnswered : NeighbourState::kUnknown;
}

}  // namespace norvane::net
