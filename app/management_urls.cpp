/*
 * Builds the http addresses of an appliance's management pages from its discovery record. The Web
 * UI is decided by the kind of record, the other two pages by whether their tail is filled; a page
 * not offered stays an empty optional.
 */
#include "app/management_urls.h"

namespace norvane::app {

namespace {

constexpr uint32_t kWebUiOsBit = 0x80;
constexpr int32_t kNoPort = -1;
// Kind 2 says "no Web UI" by this port, not by -1.
constexpr int32_t kKind2NoWebUi = 0x00FFFFFF;

bool OffersWebUi(uint32_t recordKind, const protocol::DeviceRecord& record) {
    return recordKind == 2 ? record.webUiPort() != kKind2NoWebUi
                           : (record.osCode() & kWebUiOsBit) != 0;
}

std::optional<std::string> TailUrl(const protocol::DeviceRecord& record, protocol::TextField tail,
                                   const std::string& address) {
    if (record.RawText(tail).empty()) {
        return std::nullopt;
    }
    return "http://" + address + record.Text(tail);
}

}  // namespace

ManagementUrls BuildManagementUrls(uint32_t recordKind, const protocol::DeviceRecord& record,
                                   const std::string& address) {
    ManagementUrls urls;
    if (OffersWebUi(recordKind, record)) {
        std::string url = "http://" + address;
        // Without a port the browser falls back to 80. For kind 2 the "no Web UI" value was
        // already sorted out by OffersWebUi.
        if (record.webUiPort() != kNoPort) {
            url += ":" + std::to_string(record.webUiPort());
        }
        if (!record.RawText(protocol::kWebUiPath).empty()) {
            url += "/" + record.Text(protocol::kWebUiPath);
        }
        urls.webUi = url;
    }
    urls.ravarOdor = TailUrl(record, protocol::kRavarOdorUrlTail, address);
    urls.duvavi = TailUrl(record, protocol::kDuvaviUrlTail, address);
    return urls;
}

}  // namespace norvane::app
