#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tools/nas_sim/sim_device.h"
#include "tools/nas_sim/sim_pages.h"

struct MHD_Daemon;

namespace norvane::nas_sim {

struct WebListener;

// Serves the appliances' management pages (AnswerPage) over plain HTTP on
// every port one of them advertises, on all addresses of the namespace.
// Read-only: GET and HEAD, nothing from disk; each connection is bounded in
// request size and time. Its threads read the devices that Update last gave.
class WebServer {
public:
    WebServer();
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens on the devices' page ports; false, with the reason in `error`,
    // when a port cannot be had. Call with the stop signals blocked: the
    // server's threads must not take them.
    bool Start(const std::vector<SimDevice>& devices, std::string* error);
    void Update(const std::vector<SimDevice>& devices);

    const std::vector<uint16_t>& Ports() const { return ports; }

    // What a request for `path` that reached `local`:`port` gets; called
    // by the server's threads.
    PageAnswer Answer(uint32_t local, uint16_t port, std::string_view path);

private:
    std::mutex mutex;
    std::vector<SimDevice> devices;  // guarded by mutex
    std::vector<uint16_t> ports;
    std::vector<std::unique_ptr<WebListener>> listeners;
};

}  // namespace norvane::nas_sim
