#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "tests/lab/lab_fixture.h"

namespace norvane::lab {

// A server on port 445 of a lab node that never lets an SMB client finish:
// it takes connections and keeps them open, and answers as its mode says.
class HostileSmb {
public:
    enum Mode {
        kSilent,   // never sends
        kGarbage,  // answers every request with bytes that are no SMB
        kDrip,     // sends one byte every 2 s
        kHolding,  // forwards to a real server at `upstream`, each answer held 19 s
    };
    // Listens in `node`'s namespace once the constructor returns (ok()).
    HostileSmb(const Lab& lab, const std::string& node, Mode mode, std::string upstream = {});
    ~HostileSmb();
    HostileSmb(const HostileSmb&) = delete;
    HostileSmb& operator=(const HostileSmb&) = delete;

    bool ok() const { return listening; }

private:
    void Serve(int listener);

    Mode mode;
    std::string upstream;
    std::atomic<bool> stop{false};
    bool listening = false;
    std::thread thread;
};

}  // namespace norvane::lab
