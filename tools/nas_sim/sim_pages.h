#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/nas_sim/sim_device.h"

namespace norvane::nas_sim {

// A management page that an appliance advertises, where the window's
// management menu opens it.
struct SimPage {
    std::string what;  // "Web UI", "RavarOdor" or "DUVAVI"
    std::string url;
    uint16_t port = 0;
    std::string path;  // from the URL, without its query; "/" when it has none
};

// The pages of `device` reached at `address`, one of its own, with the URLs
// the window builds. A URL whose host is not that address, or whose port is
// not one from 1 to 65535, has no page here.
std::vector<SimPage> PagesAt(const SimDevice& device, uint32_t address);

// The ports of every page the devices advertise, each once, in rising order.
std::vector<uint16_t> PagePorts(const std::vector<SimDevice>& devices);

struct PageAnswer {
    int status = 404;
    std::string html;
};

// The answer to a request for `path` that reached `local`:`port`: a small
// page naming the appliance that holds `local` and the page it advertises
// there (the longest path that leads `path`), else "not found".
PageAnswer AnswerPage(const std::vector<SimDevice>& devices, uint32_t local, uint16_t port,
                      std::string_view path);

}  // namespace norvane::nas_sim
