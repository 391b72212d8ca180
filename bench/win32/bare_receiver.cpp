// The bare receiver of the burst benchmark: a Winsock socket that sends the
// two search packets 100 ms apart and reads every reply as soon as it
// arrives, until EXPECTED have come or a second passes without one.
//   bare_receiver EXPECTED    prints "received N last_ms T"
#include <winsock2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "protocol/discovery_client.h"
#include "protocol/host_conf_packet.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace protocol = norvane::protocol;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_receiver EXPECTED\n");
        return 2;
    }
    const int expected = std::atoi(argv[1]);
    protocol::CHostConf_Client client;
    client.SetTraceStream(nullptr);
    if (client.Open(nullptr, 0, 0, nullptr) == 0) {
        std::fprintf(stderr, "bare_receiver: no socket\n");
        return 1;
    }
    const auto socket = static_cast<SOCKET>(client.Socket());
    int received = 0;
    double lastMs = -1;
    const Clock::time_point start = Clock::now();
    const auto drainUntil = [&](double endMs, bool untilAll) {
        char buffer[2048];
        while (MsSince(start) < endMs && (!untilAll || received < expected)) {
            WSAPOLLFD waiting{socket, POLLRDNORM, 0};
            if (WSAPoll(&waiting, 1, 10) <= 0) {
                continue;
            }
            u_long waitingBytes = 0;
            do {
                if (recv(socket, buffer, sizeof buffer, 0) <= 0) {
                    break;
                }
                ++received;
                lastMs = MsSince(start);
            } while (ioctlsocket(socket, FIONREAD, &waitingBytes) == 0 && waitingBytes > 0);
            if (untilAll) {
                endMs = std::max(endMs, lastMs + 1000);
            }
        }
    };
    client.SendPacket(nullptr, protocol::kAppliancePort, protocol::kCommandSearch,
                      protocol::kQuintorIdentifier, nullptr, 0, nullptr);
    drainUntil(100, false);
    client.SendPacket(nullptr, protocol::kAppliancePort, protocol::kCommandSearch,
                      protocol::kTorvexIdentifier, nullptr, 0, nullptr);
    drainUntil(1100, true);
    std::printf("received %d last_ms %.1f\n", received, lastMs);
    return 0;
}
