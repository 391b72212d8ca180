// Drives what a reported record steers beyond its cells: the address choice
// of an action, its management URLs, the refusals and the set-address
// request built from it, and the device table that stores it.
//
// Input: one byte for the kind, three host-order words for a local adapter
// (address, mask, gateway), three for the temporary address (address, mask,
// gateway), then the record (zero-padded to 620 bytes), then 6-byte keys of
// further appliances stored in one table.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "address/address_refusal.h"
#include "address/device_address_choice.h"
#include "address/temporary_record.h"
#include "app/management_urls.h"
#include "net/net_info.h"
#include "protocol/device_record.h"
#include "protocol/device_table.h"
#include "protocol/host_conf_packet.h"

using namespace norvane;

namespace {

constexpr size_t kHeaderSize = 1 + 6 * 4;
constexpr size_t kKeySize = 6;
// The primary block's address, mask and gateway, and the flags' DHCP bit.
constexpr size_t kPrimaryWords = 16;
constexpr size_t kPrimaryWordsEnd = 28;
constexpr size_t kFlagsByte = 196;

volatile size_t sink;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

uint32_t Word(const uint8_t* data) {
    return uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3];
}

std::string Dotted(uint32_t value) {
    return protocol::DottedAddress(value);
}

class OneAdapter : public net::NetInfoSource {
public:
    OneAdapter(uint32_t address, uint32_t mask, uint32_t gateway) {
        net::AdapterFacts facts;
        facts.name = "eth0";
        facts.hardwareAddress = {2, 0, 0, 0, 0, 1};
        facts.addresses.push_back({Dotted(address), Dotted(mask)});
        facts.gateways.push_back(Dotted(gateway));
        adapters.push_back(facts);
    }
    std::vector<net::AdapterFacts> Adapters() override { return adapters; }
    std::optional<std::string> Workgroup() override { return std::nullopt; }
    std::optional<std::string> HostName() override { return std::nullopt; }
    std::optional<std::string> ComputerName() override { return std::nullopt; }
    std::optional<std::string> UserName() override { return std::nullopt; }

    std::vector<net::AdapterFacts> adapters;
};

void ActOn(uint32_t kind, protocol::DeviceRecord record, const uint8_t* words) {
    OneAdapter source(Word(words), Word(words + 4), Word(words + 8));
    const net::CNetInfo netInfo(1, source);
    const address::AddressChoice choice = address::ChooseDeviceAddress(netInfo, kind, record);
    Require(choice.adapter == nullptr || choice.adapter == netInfo.Adapter(0));

    const app::ManagementUrls urls = app::BuildManagementUrls(kind, record, Dotted(choice.address));
    sink = urls.webUi.value_or("").size() + urls.ravarOdor.value_or("").size() +
           urls.duvavi.value_or("").size();

    const std::vector<net::LocalNetwork> networks = net::LocalNetworksOf(source.adapters);
    const uint32_t address = Word(words + 12);
    const uint32_t mask = Word(words + 16);
    const uint32_t gateway = Word(words + 20);
    if (address::RefuseApplianceAddress(address, mask, gateway, networks).empty()) {
        // Only another host's address, on this computer's network, is sent.
        Require(net::ClassifyActionAddress(address, networks) == net::ActionAddress::kUsable);
        Require(mask != 0 && (~mask & (~mask + 1)) == 0);
        Require(std::ranges::any_of(
            networks, [&](const net::LocalNetwork& n) { return net::IsOnNetwork(address, n); }));
        Require(gateway != address);
    }

    // The request carries the record as it was but for the primary block's
    // address words and its DHCP bit.
    protocol::DeviceRecord sent = record;
    address::FollowAdapterHardwareAddress(kind, sent);
    address::WriteTemporaryAddress(sent, address, mask, gateway);
    const std::string_view identifier = protocol::IdentifierOf(kind == 1 ? 1 : 2);
    std::vector<uint8_t> request(8 + identifier.size() + protocol::kRecordSize);
    protocol::CHostConfPacket packet(request.data(), static_cast<uint32_t>(request.size()));
    Require(packet.Build(identifier.data(), static_cast<uint32_t>(identifier.size())) != 0);
    Require(packet.SetCommand(3) != 0);
    Require(packet.SetPayload(sent.Image().data(), protocol::kRecordSize) != 0);
    const uint8_t* payload = request.data() + request.size() - protocol::kRecordSize;
    const auto& before = record.Image();
    for (size_t i = 0; i < protocol::kRecordSize; ++i) {
        const bool edited = (i >= kPrimaryWords && i < kPrimaryWordsEnd) || i == kFlagsByte ||
                            (kind == 2 && i >= 32 && i < 38);
        Require(edited || payload[i] == before[i]);
    }
    Require((payload[kFlagsByte] & protocol::FlagPrimaryDhcp) == 0);
}

// Both tables against a plain model: one entry per key, a stored record at
// the end, the one it replaces gone from where it stood.
void Store(uint32_t kind, const protocol::DeviceRecord& record, const uint8_t* keys, size_t n) {
    protocol::DeviceTable table(kind);
    protocol::OrderedDeviceTable ordered(kind);
    std::vector<protocol::MacAddress> model;
    const size_t keyOffset = kind == 2 ? 252 : 32;
    for (size_t i = 0; i + kKeySize <= n; i += kKeySize) {
        protocol::DeviceRecord entry = record;
        std::memcpy(entry.MutableImage().data() + keyOffset, keys + i, kKeySize);
        entry.MutableImage()[0] = static_cast<uint8_t>(i);
        const protocol::MacAddress key = entry.TableKey(kind);
        int64_t replaced = -2;
        Require(table.Store(entry, &replaced));
        int64_t orderedReplaced = -2;
        Require(ordered.Store(entry, &orderedReplaced));
        Require(orderedReplaced == replaced);
        const auto known = std::ranges::find(model, key);
        Require(replaced == (known == model.end() ? -1 : known - model.begin()));
        if (known != model.end()) {
            model.erase(known);
        }
        model.push_back(key);
        Require(table.Entries().size() == model.size());
        Require(table.Entries().back() == entry);
    }
    Require(ordered.Size() == model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        Require(table.Entries()[i].TableKey(kind) == model[i]);
        Require(ordered.At(i) == table.Entries()[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderSize) {
        return 0;
    }
    const uint32_t kind = 1 + data[0] % 3;
    protocol::DeviceRecord::Bytes image{};
    const size_t recordBytes = std::min(size - kHeaderSize, image.size());
    std::memcpy(image.data(), data + kHeaderSize, recordBytes);
    const protocol::DeviceRecord record(image.data());
    ActOn(kind, record, data + 1);
    const size_t keysAt = kHeaderSize + recordBytes;
    Store(kind, record, data + keysAt, size - keysAt);
    return 0;
}
