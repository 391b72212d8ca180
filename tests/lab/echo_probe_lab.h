#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tests/lab/lab_fixture.h"

namespace norvane::lab {

// A virtual LAN 10.77.0.0/24: the host, an appliance that answers echo, one
// that ignores it, one that rejects it with host-unreachable. Removed again
// on destruction.
class EchoLab {
public:
    static constexpr const char* kHost = "10.77.0.1";
    static constexpr const char* kLive = "10.77.0.2";
    static constexpr const char* kSilent = "10.77.0.3";
    static constexpr const char* kReject = "10.77.0.4";
    static constexpr const char* kUnused = "10.77.0.99";

    // `extra`: further description lines for scripts/lab.
    explicit EchoLab(std::string_view extra = "");

    bool Ready() const { return ready; }
    std::string Namespace(std::string_view node) const { return lab->Namespace(std::string(node)); }
    // Runs a fixed shell command inside the namespace of `node`.
    bool Exec(std::string_view node, std::string_view command) const {
        return lab->Exec(std::string(node), std::string(command));
    }
    // Runs `work` on a thread that has entered the namespace of `node`; false
    // (and `work` not run) when the namespace cannot be entered.
    bool InNamespace(std::string_view node, const std::function<void()>& work) const;

private:
    std::unique_ptr<Lab> lab;
    bool ready = false;
};

// Why a lab cannot run here, or empty when it can.
std::string LabUnavailableReason();

}  // namespace norvane::lab
