#include "discovery_udp_peer.h"

namespace norvane::testing_support {

// The socket library keeps no count of datagrams it dropped.
uint32_t DroppedDatagrams(int) {
    return 0;
}

}  // namespace norvane::testing_support
