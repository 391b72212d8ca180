#include "address/echo_prober.h"

#include "net/echo_probe.h"
#include "net/neighbour.h"
#include "net/ws2_base.h"

namespace norvane::address {

namespace {

class SocketEchoProber : public EchoProber {
public:
    bool IsStarted() override { return base.IsStarted(); }
    int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error) override {
        int timedOut = 0;
        const int answered = net::EchoProbe(addressNetworkOrder, timeoutMs, &timedOut, &cancel);
        if (timedOut == net::kWsaEtimedout && !cancel.Cancelled() &&
            net::LookUpNeighbour(addressNetworkOrder) == net::NeighbourState::kAnswered) {
            timedOut = 0;
        }
        if (error != nullptr) {
            *error = timedOut;
        }
        return answered;
    }
    void Cancel() override { cancel.Cancel(); }

private:
    net::EchoCancel cancel;
    // Held for its start, as a caller of the probe must.
    net::CWS2Base base;
};

}  // namespace

std::shared_ptr<EchoProber> MakeSocketEchoProber() {
    return std::make_shared<SocketEchoProber>();
}

}  // namespace norvane::address
