/*
 * Gathers the same facts from Windows: adapters from IP Helper, the workgroup from the workstation
 * service, and names from Winsock and the system. Each answer is copied into standard strings
 * before the system's buffer is released. Winsock is started and stopped through the source
 * itself, and a host name can be had only while it is running in the process.
 */
#include "net/adapter_source.h"
#include "net/ws2_base.h"

#include <iphlpapi.h>
#include <lm.h>

#include <memory>

namespace norvane::net {

namespace {

constexpr WORD kNetInfoSocketsVersion = 0x0101;

std::vector<AdapterFacts> ReadAdapters() {
    std::vector<AdapterFacts> adapters;
    ULONG size = 0;
    // Only a buffer-size answer means there is something to list.
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW) {
        return adapters;
    }
    // The first call stored the needed size. If the list outgrows it before the second call, that
    // call fails and the result is empty.
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
    auto* list = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.get());
    if (GetAdaptersInfo(list, &size) != NO_ERROR) {
        return adapters;
    }
    for (const IP_ADAPTER_INFO* adapter = list; adapter != nullptr; adapter = adapter->Next) {
        AdapterFacts facts;
        facts.name = adapter->AdapterName;
        facts.hardwareAddress.assign(adapter->Address, adapter->Address + adapter->AddressLength);
        // The head of this list is part of the adapter record, so at least one entry is added even
        // for an adapter without an address; the same holds for the gateways.
        for (const IP_ADDR_STRING* entry = &adapter->IpAddressList; entry != nullptr;
             entry = entry->Next) {
            facts.addresses.push_back({entry->IpAddress.String, entry->IpMask.String});
        }
        for (const IP_ADDR_STRING* entry = &adapter->GatewayList; entry != nullptr;
             entry = entry->Next) {
            facts.gateways.emplace_back(entry->IpAddress.String);
        }
        facts.dhcpEnabled = adapter->DhcpEnabled != 0;
        facts.dhcpServer = adapter->DhcpServer.IpAddress.String;
        adapters.push_back(std::move(facts));
    }
    return adapters;
}

std::optional<std::string> ReadWorkgroup() {
    WKSTA_INFO_100* info = nullptr;
    const NET_API_STATUS status = NetWkstaGetInfo(nullptr, 100, reinterpret_cast<LPBYTE*>(&info));
    std::optional<std::string> workgroup;
    if (status == NERR_Success && info != nullptr) {
        char text[256] = {};
        // Length -1 converts the terminator as well, so `text` is a complete C string. A name that
        // does not fit makes the call return 0 and leaves the workgroup unset.
        if (WideCharToMultiByte(CP_ACP, 0, info->wki100_langroup, -1, text, sizeof text, nullptr,
                                nullptr) > 0) {
            workgroup = text;
        }
    }
    // The service allocated this block, so it is freed here, after the conversion that reads from
    // it.
    if (info != nullptr) {
        NetApiBufferFree(info);
    }
    return workgroup;
}

class SystemSource : public NetInfoSource {
public:
    bool StartSockets() override {
        WSADATA data{};
        if (WSAStartup(kNetInfoSocketsVersion, &data) != 0) {
            return false;
        }
        // A successful start is counted even when the version differs, so it is undone here.
        // StopSockets therefore belongs only after a true result.
        if (data.wVersion != kNetInfoSocketsVersion) {
            WSACleanup();
            return false;
        }
        return true;
    }
    void StopSockets() override { WSACleanup(); }

    std::vector<AdapterFacts> Adapters() override { return ReadAdapters(); }
    std::optional<std::string> Workgroup() override { return ReadWorkgroup(); }
    std::optional<std::string> HostName() override {
        char name[256] = {};
        if (gethostname(name, sizeof name) != 0) {
            return std::nullopt;
        }
        return std::string(name);
    }
    std::optional<std::string> ComputerName() override {
        char name[16] = {};
        DWORD size = sizeof name;
        if (GetComputerNameA(name, &size) == 0) {
            return std::nullopt;
        }
        // On success `size` excludes the terminator; GetUserNameA below includes it, which is why
        // that name is built from the C string instead.
        return std::string(name, size);
    }
    std::optional<std::string> UserName() override {
        char name[256] = {};
        DWORD size = sizeof name;
        if (GetUserNameA(name, &size) == 0) {
            return std::nullopt;
        }
        return std::string(name);
    }
};

}  // namespace

NetInfoSource& SystemNetInfoSource() {
    static SystemSource source;
    return source;
}

}  // namespace norvane::net
