#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace norvane::lab {

// Lab tests need root for network namespaces.
bool IsRoot();

// A process started inside a lab namespace, its standard output captured.
class LabProcess {
public:
    LabProcess(pid_t pid, int stdoutFd) : pid(pid), stdoutFd(stdoutFd) {}
    ~LabProcess();
    LabProcess(const LabProcess&) = delete;
    LabProcess& operator=(const LabProcess&) = delete;

    // The next line of its output, waiting at most timeoutMs; false at the
    // end of output or on time-out.
    bool ReadLine(std::string* line, int timeoutMs);
    // SIGTERM, then the exit status (-1 when it did not exit normally).
    int Stop();
    // Waits for its end and returns all remaining output and the status.
    int Wait(std::string* output);

private:
    pid_t pid;
    int stdoutFd;
    std::string pending;
};

// A virtual LAN of network namespaces described as for scripts/lab, with a
// per-run prefix; everything is removed when the object goes.
class Lab {
public:
    // Nothing when the lab cannot be built; `error` says why.
    static std::unique_ptr<Lab> Up(const std::string& description, std::string* error);
    ~Lab();
    Lab(const Lab&) = delete;
    Lab& operator=(const Lab&) = delete;

    std::string Namespace(const std::string& node) const { return prefix + node; }

    // Starts argv[0] with its arguments inside node's namespace.
    std::unique_ptr<LabProcess> Spawn(const std::string& node,
                                      const std::vector<std::string>& argv) const;
    // Runs a fixed shell command inside node's namespace; true when it
    // succeeds.
    bool Exec(const std::string& node, const std::string& command) const;
    // Starts nas-sim with a device description (JSON text) and waits until
    // it listens.
    std::unique_ptr<LabProcess> StartSim(const std::string& node, const std::string& devicesJson,
                                         const std::vector<std::string>& options = {}) const;

private:
    explicit Lab(std::string prefix) : prefix(std::move(prefix)) {}
    std::string prefix;
    mutable std::vector<std::string> files;
};

// While it lives, the calling thread works in node's network namespace:
// sockets it opens and interfaces it lists are the lab's.
class InsideNamespace {
public:
    explicit InsideNamespace(const std::string& name);
    ~InsideNamespace();
    InsideNamespace(const InsideNamespace&) = delete;
    InsideNamespace& operator=(const InsideNamespace&) = delete;
    bool ok() const { return entered; }

private:
    int original = -1;
    bool entered = false;
};

// Paths of the built tools.
std::string NasSimPath();
std::string NorvaneFindPath();

}  // namespace norvane::lab
