// norvane-find: one search as the window runs it, printed as the window's
// list would show it; or a watch that reports what changes between
// searches; or a free address search, or a temporary address.
#include <cstdio>
#include <string>
#include <vector>

#include "address/free_address_cli.h"
#include "net/interfaces.h"
#include "norvane/version.h"
#include "res/ui_language.h"
#include "tools/norvane_find/address_network.h"
#include "tools/norvane_find/find_options.h"
#include "tools/norvane_find/finder_endpoint.h"
#include "tools/norvane_find/row_output.h"
#include "tools/norvane_find/set_address.h"
#include "tools/norvane_find/watch_mode.h"

namespace {

using norvane::find::kExitFailed;
using norvane::find::kExitOk;

int RunSearch(const norvane::find::FindOptions& options) {
    norvane::find::FinderEndpoint endpoint(options.trace);
    if (!endpoint.Open() || !endpoint.Search()) {
        return kExitFailed;
    }
    // The rows are printed from the tables as they are, one by one: a flood
    // of made-up appliances costs no second copy of them.
    endpoint.ReadUntil(norvane::find::FinderEndpoint::After(options.seconds));
    endpoint.client.Close();
    const norvane::find::ListedRecords listed = endpoint.Listed();
    if (listed.Empty() && !options.json && !options.csv) {
        std::fputs("norvane-find: no appliance answered\n", stderr);
    }
    if (!norvane::find::PrintRows(listed, options, stdout)) {
        std::fputs("norvane-find: cannot write the output\n", stderr);
        return kExitFailed;
    }
    return kExitOk;
}

int RunAddressSearch(const norvane::find::FindOptions& options) {
    // An empty text means that the search may go ahead. The check against the local interfaces
    // comes before the first echo request.
    const std::string refusal = norvane::find::RefuseAddressSearch(
        options.addressMode, options.address, options.mask, norvane::net::ListInterfaces());
    if (!refusal.empty()) {
        std::fprintf(stderr, "norvane-find: %s\n", refusal.c_str());
        return kExitFailed;
    }
    // Any result other than 0 becomes kExitFailed, so that status 2 stays reserved for a wrong
    // command line.
    return norvane::address::RunAddressSearch(options.addressMode, options.address, options.mask,
                                              options.attempts, options.timeoutMs, stdout,
                                              stderr) == 0
               ? kExitOk
               : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    if (norvane::PrintVersionIfAsked(argc, argv, "norvane-find")) {
        return 0;
    }
    norvane::find::FindOptions options;
    std::string error;
    if (!norvane::find::ParseFindOptions(std::vector<std::string>(argv + 1, argv + argc), &options,
                                         &error)) {
        std::fprintf(stderr, "norvane-find: %s\nnorvane-find --help says more.\n", error.c_str());
        return norvane::find::kExitUsage;
    }
    if (options.help) {
        std::fputs(norvane::find::kFindUsage, stdout);
        return kExitOk;
    }
    // The table and messages speak the user's language; JSON and CSV keep
    // the source texts, so that scripts read the same in every locale.
    if (!options.json && !options.csv && !options.watch) {
        norvane::res::InstallUiTranslation();
    }
    if (options.addressMode != 0) {
        return RunAddressSearch(options);
    }
    if (options.setAddress) {
        return norvane::find::RunSetAddress(options);
    }
    if (options.watch) {
        return norvane::find::RunWatch(options);
    }
    return RunSearch(options);
}
