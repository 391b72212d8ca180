#pragma once

#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

namespace norvane::lab {

// A virtual LAN 10.77.0.0/24 in network namespaces of its own (scripts/lab):
// the host, an appliance that answers echo, one that ignores it, one that
// rejects it with host-unreachable. Removed again on destruction.
class EchoLab {
public:
    static constexpr const char* kHost = "10.77.0.1";
    static constexpr const char* kLive = "10.77.0.2";
    static constexpr const char* kSilent = "10.77.0.3";
    static constexpr const char* kReject = "10.77.0.4";
    static constexpr const char* kUnused = "10.77.0.99";

    // `extra`: further description lines for scripts/lab.
    explicit EchoLab(std::string_view extra = "");
    EchoLab(const EchoLab&) = delete;
    EchoLab& operator=(const EchoLab&) = delete;
    ~EchoLab();

    bool Ready() const { return ready; }
    std::string Namespace(std::string_view node) const { return prefix + std::string(node); }
    // Runs a fixed shell command inside the namespace of `node`.
    bool Exec(std::string_view node, std::string_view command) const;
    // Runs `work` on a thread that has entered the namespace of `node`; false
    // (and `work` not run) when the namespace cannot be entered.
    bool InNamespace(std::string_view node, const std::function<void()>& work) const;

private:
    std::string prefix = "nv" + std::to_string(getpid()) + "-h4";
    bool ready = false;
};

// Why a lab cannot run here, or empty when it can.
std::string LabUnavailableReason();

}  // namespace norvane::lab
