/*
 * Works out which web pages a simulated device advertises and answers requests for them. PagesAt
 * builds a device's URLs for one address and keeps those that Locate finds on that same host.
 * PagePorts gathers the ports of these pages over the devices, and AnswerPage picks the page for a
 * request and renders it. Pages are derived from the record on each call, so a changed record
 * shows in the next answer.
 */
#include "tools/nas_sim/sim_pages.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "app/management_urls.h"
#include "protocol/device_record.h"

namespace norvane::nas_sim {

namespace {

constexpr uint16_t kHttpPort = 80;
constexpr std::string_view kScheme = "http://";

// Port and path of an http URL on `host`; nothing when it leaves the host.
std::optional<SimPage> Locate(std::string what, const std::string& url, const std::string& host) {
    if (!url.starts_with(std::string(kScheme) + host)) {
        return std::nullopt;
    }
    std::string_view rest = std::string_view(url).substr(kScheme.size() + host.size());
    SimPage page{std::move(what), url, kHttpPort, "/"};
    if (rest.starts_with(":")) {
        // For ":8080/admin" `end` is 5, the digits are at 1 to 4 and "/admin" remains. With
        // nothing after the port find_first_of gives npos, which min turns into the length. `end
        // == 1` means a colon without digits.
        const size_t end = std::min(rest.find_first_of("/?#"), rest.size());
        unsigned port = 0;
        const auto [stop, status] = std::from_chars(rest.data() + 1, rest.data() + end, port);
        if (end == 1 || status != std::errc() || stop != rest.data() + end || port < 1 ||
            port > 65535) {
            return std::nullopt;
        }
        page.port = static_cast<uint16_t>(port);
        rest.remove_prefix(end);
    }
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') {
        return std::nullopt;
    }
    if (rest.starts_with("/")) {
        page.path = std::string(rest.substr(0, rest.find_first_of("?#")));
    }
    return page;
}

// Whether a request for `path` is for the page at `pagePath`: the page
// itself or anything below it.
bool Leads(std::string_view pagePath, std::string_view path) {
    while (pagePath.ends_with("/")) {
        pagePath.remove_suffix(1);
    }
    // The index stays in range: equality is tested first, so a path that starts with pagePath is
    // longer by now. A page at "/admin" leads "/admin/x" but not "/administrator"; one at "/" is
    // stripped to nothing and leads every path.
    return pagePath.empty() || path == pagePath ||
           (path.starts_with(pagePath) && path[pagePath.size()] == '/');
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Inserts both texts as they are, so the caller has to pass record texts and URLs through Escaped
// first.
std::string Html(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body>\n" + body + "</body></html>\n";
}

bool Holds(const SimDevice& device, uint32_t address) {
    const std::vector<protocol::AddressBlock> blocks = device.Blocks();
    // Blocks() also returns blocks that have just a hardware address; without the zero test,
    // address 0 would match them.
    return address != 0 && std::any_of(blocks.begin(), blocks.end(),
                                       [&](const auto& block) { return block.address == address; });
}

}  // namespace

std::vector<SimPage> PagesAt(const SimDevice& device, uint32_t address) {
    const std::string host = protocol::DottedAddress(address);
    const app::ManagementUrls urls = app::BuildManagementUrls(device.kind, device.record, host);
    std::vector<SimPage> pages;
    // The order matters: AnswerPage settles equal path lengths in favour of the earlier page.
    for (const auto& [what, url] :
         {std::pair{"Web UI", &urls.webUi}, std::pair{"RavarOdor", &urls.ravarOdor},
          std::pair{"DUVAVI", &urls.duvavi}}) {
        if (url->has_value()) {
            if (std::optional<SimPage> page = Locate(what, **url, host)) {
                pages.push_back(std::move(*page));
            }
        }
    }
    return pages;
}

std::vector<uint16_t> PagePorts(const std::vector<SimDevice>& devices) {
    std::vector<uint16_t> ports;
    for (const SimDevice& device : devices) {
        for (const protocol::AddressBlock& block : device.Blocks()) {
            for (const SimPage& page :
                 block.address != 0 ? PagesAt(device, block.address) : std::vector<SimPage>{}) {
                ports.push_back(page.port);
            }
        }
    }
    // unique drops just adjacent duplicates, so the sort has to come first.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

PageAnswer AnswerPage(const std::vector<SimDevice>& devices, uint32_t local, uint16_t port,
                      std::string_view path) {
    for (const SimDevice& device : devices) {
        if (!Holds(device, local)) {
            continue;
        }
        const std::vector<SimPage> pages = PagesAt(device, local);
        const SimPage* best = nullptr;
        for (const SimPage& page : pages) {
            // The longest path wins: with pages at "/" and "/odor" on one port, "/odor/x" goes to
            // the second.
            if (page.port == port && Leads(page.path, path) &&
                (best == nullptr || page.path.size() > best->path.size())) {
                best = &page;
            }
        }
        if (best == nullptr) {
            // The first device holding the address decides. If it has no fitting page, later
            // devices with the same address are not tried and the answer is 404.
            break;
        }
        const protocol::DeviceRecord& record = device.record;
        const std::string name = Escaped(record.Text(protocol::kHostName));
        return {200, Html(name + " - " + best->what,
                          "<h1>" + name + "</h1>\n<p>" + best->what +
                              " of a simulated appliance: " + Escaped(best->url) +
                              "</p>\n<p>Workgroup " + Escaped(record.Text(protocol::kWorkgroup)) +
                              ", hardware address " + record.MacText(protocol::Block::Primary) +
                              ".</p>\n")};
    }
    return {404, Html("Not found", "<p>No page here.</p>\n")};
}

}  // namespace norvane::nas_sim
