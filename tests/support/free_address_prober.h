#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "address/echo_prober.h"
#include "net/echo_probe.h"

namespace norvane::address::testing {

// Echo requests without a network: each address answers as scripted, by
// default with an echo reply. Addresses are host order.
class ScriptedProber : public EchoProber {
public:
    struct Answer {
        int result;
        int error;
    };
    static constexpr Answer kReply{1, 0};
    static constexpr Answer kTimeout{0, net::kWsaEtimedout};
    static constexpr Answer kUnreachable{0, 0};
    static constexpr Answer kDenied{0, net::kEchoNotPermitted};

    bool started = true;
    Answer fallback = kReply;
    // Answers per address, used in turn; the last one repeats.
    std::map<uint32_t, std::vector<Answer>> script;
    // Runs before each answer (outside the lock), with the call's number from 0.
    std::function<void(int)> onCall;

    bool IsStarted() override { return started; }

    int EchoProbe(uint32_t addressNetworkOrder, uint32_t timeoutMs, int* error) override {
        const uint32_t address = ntohl(addressNetworkOrder);
        int call = 0;
        Answer answer = fallback;
        {
            std::lock_guard lock(mutex);
            call = static_cast<int>(calls.size());
            calls.push_back(address);
            timeouts.push_back(timeoutMs);
            const auto it = script.find(address);
            if (it != script.end() && !it->second.empty()) {
                const size_t used = asked[address]++;
                answer = it->second[std::min(used, it->second.size() - 1)];
            }
        }
        if (onCall) {
            onCall(call);
        }
        if (error != nullptr) {
            *error = answer.error;
        }
        return answer.result;
    }

    std::vector<uint32_t> Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::vector<uint32_t> Timeouts() {
        std::lock_guard lock(mutex);
        return timeouts;
    }

private:
    std::mutex mutex;
    std::vector<uint32_t> calls;
    std::vector<uint32_t> timeouts;
    std::map<uint32_t, size_t> asked;
};

}  // namespace norvane::address::testing
