#include "app/management_urls.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace norvane::app {

namespace {

constexpr uint32_t kWebUiOsBit = 0x80;
constexpr int32_t kNoPort = -1;
// Kind 2 says "no Web UI" by this port, not by -1.
constexpr int32_t kKind2NoWebUi = 0x00FFFFFF;

bool OffersWebUi(uint32_t recordKind, const protocol::DeviceRecord& record) {
    return recordKind == protocol::kRecordTorvexDisks ? record.webUiPort() != kKind2NoWebUi
                                                      : (record.osCode() & kWebUiOsBit) != 0;
}

std::optional<std::string> OfferedTailUrl(const protocol::DeviceRecord& record,
                                          protocol::TextField tail, const std::string& address) {
    if (record.RawText(tail).empty()) {
        return std::nullopt;
    }
    std::string url = TailUrl(address, record.Text(tail));
    if (!KeepsHost(url, address)) {
        return std::nullopt;
    }
    return url;
}

}  // namespace

uint8_t OfferBits(uint32_t recordKind, const protocol::DeviceRecord& record) {
    uint8_t bits = 0;
    if (OffersWebUi(recordKind, record)) {
        bits |= OfferWebUi;
    }
    if (!record.RawText(protocol::kRavarOdorUrlTail).empty()) {
        bits |= OfferRavarOdor;
    }
    if (!record.RawText(protocol::kDuvaviUrlTail).empty()) {
        bits |= OfferDuvavi;
    }
    if (record.flags() & protocol::FlagRemoteDesktop) {
        bits |= OfferRemoteDesktop;
    }
    return bits;
}

std::string WebUiUrl(const std::string& address, const protocol::DeviceRecord& record) {
    std::string url = "http://" + address;
    if (record.webUiPort() != kNoPort) {
        url += ":" + std::to_string(record.webUiPort());
    }
    if (!record.RawText(protocol::kWebUiPath).empty()) {
        url += "/" + record.Text(protocol::kWebUiPath);
    }
    return url;
}

std::string TailUrl(const std::string& address, const std::string& tail) {
    return "http://" + address + tail;
}

std::string SecureFallbackUrl(const std::string& address) {
    return "https://" + address + ":8098";
}

bool KeepsHost(const std::string& url, const std::string& address) {
    std::string_view rest(url);
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (rest.starts_with(scheme)) {
            rest.remove_prefix(scheme.size());
            break;
        }
    }
    if (rest.size() == url.size() || address.empty() || !rest.starts_with(address)) {
        return false;
    }
    rest.remove_prefix(address.size());
    // Browsers end the host at a backslash too.
    const std::string_view authorityTail = rest.substr(0, rest.find_first_of("/?#\\"));
    if (authorityTail.empty()) {
        return true;
    }
    return authorityTail.front() == ':' &&
           std::all_of(authorityTail.begin() + 1, authorityTail.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

ManagementUrls BuildManagementUrls(uint32_t recordKind, const protocol::DeviceRecord& record,
                                   const std::string& address) {
    ManagementUrls urls;
    if (OffersWebUi(recordKind, record)) {
        std::string url = WebUiUrl(address, record);
        if (KeepsHost(url, address)) {
            urls.webUi = std::move(url);
        }
    }
    urls.ravarOdor = OfferedTailUrl(record, protocol::kRavarOdorUrlTail, address);
    urls.duvavi = OfferedTailUrl(record, protocol::kDuvaviUrlTail, address);
    return urls;
}

}  // namespace norvane::app
