#include "address/echo_prober.h"

#include "net/echo_probe.h"
#include "net/ws2_base.h"

namespace norvane::address {

namespace {

class SocketEchoProber : public EchoProber {
public:
    bool IsStarted() override { return base.IsStarted(); }
    int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error) override {
        return net::EchoProbe(addressNetworkOrder, timeoutMs, error);
    }

private:
    // Held for its start, as a caller of the probe must.
    net::CWS2Base base;
};

}  // namespace

std::shared_ptr<EchoProber> MakeSocketEchoProber() {
    return std::make_shared<SocketEchoProber>();
}

}  // namespace norvane::address
