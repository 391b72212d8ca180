// norvane-find: one search as the window runs it, printed as the window's
// list would show it.
#include <cstdio>
#include <string>
#include <vector>

#include "address/free_address_cli.h"
#include "app/device_rows.h"
#include "platform/poll_loop.h"
#include "protocol/discovery_client.h"
#include "tools/norvane_find/find_options.h"
#include "tools/norvane_find/row_output.h"

namespace {

using norvane::protocol::CHostConf_Client;

constexpr uint32_t kDevicesChanged = 1124;
constexpr uint16_t kAppliancePort = 2010;

int RunSearch(const norvane::find::FindOptions& options) {
    norvane::platform::PollLoop loop;
    CHostConf_Client client;
    client.SetTraceStream(options.trace ? stderr : nullptr);
    int error = 0;
    if (!client.IsStarted() || client.Open(&loop, kDevicesChanged, 0, &error) == 0) {
        std::fprintf(stderr, "norvane-find: cannot open the discovery endpoint (error %d)\n",
                     error);
        return 1;
    }
    if (client.Search(kAppliancePort, nullptr, &error) == 0) {
        std::fprintf(stderr, "norvane-find: cannot send the search request (error %d)\n", error);
        return 1;
    }
    norvane::app::DeviceRows rows;
    const auto deadline = norvane::platform::PollLoop::Clock::now() +
                          std::chrono::duration_cast<norvane::platform::PollLoop::Clock::duration>(
                              std::chrono::duration<double>(options.seconds));
    loop.RunUntil(deadline, [&](uint32_t message, uintptr_t, intptr_t) {
        if (message == CHostConf_Client::kSocketMessage) {
            client.ReceiveOne();
        } else if (message == kDevicesChanged) {
            rows = norvane::app::BuildRows({&client.Table(1), &client.Table(2), &client.Table(3)},
                                           std::nullopt);
        }
    });
    client.Close();
    if (options.json) {
        std::fputs(norvane::find::RowsAsJson(rows).c_str(), stdout);
    } else if (rows.rowRefs.empty()) {
        std::fputs("norvane-find: no appliance answered\n", stderr);
    } else {
        std::fputs(norvane::find::RowsAsTable(rows).c_str(), stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    norvane::find::FindOptions options;
    std::string error;
    if (!norvane::find::ParseFindOptions(std::vector<std::string>(argv + 1, argv + argc), &options,
                                         &error)) {
        std::fprintf(stderr, "norvane-find: %s\n%s", error.c_str(), norvane::find::kFindUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(norvane::find::kFindUsage, stdout);
        return 0;
    }
    if (options.addressMode != 0) {
        return norvane::address::RunAddressSearch(options.addressMode, options.address,
                                                  options.mask, options.attempts, options.timeoutMs,
                                                  stdout, stderr) == 0
                   ? 0
                   : 1;
    }
    return RunSearch(options);
}
