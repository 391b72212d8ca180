#include "address/echo_prober.h"

#include "net/ws2_base.h"

namespace norvane::address {

namespace {

class SocketEchoProber : public EchoProber {
public:
    bool IsStarted() override { return base.IsStarted(); }
    int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error) override {
        return base.EchoProbe(addressNetworkOrder, timeoutMs, error);
    }

private:
    net::CWS2Base base;
};

}  // namespace

std::shared_ptr<EchoProber> MakeSocketEchoProber() {
    return std::make_shared<SocketEchoProber>();
}

}  // namespace norvane::address
