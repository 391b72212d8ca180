#include "address/free_address_cli.h"

#include <charconv>
#include <string>

#include "address/search_ip_thread.h"
#include "platform/poll_loop.h"
#include "protocol/device_record.h"
#include "res/string_table.h"

namespace norvane::address {

namespace {

constexpr uint32_t kProgressMessage = 1124;
// The string of the message shown when echo requests cannot be sent.
constexpr int kProbeDeniedText = 200;

// Takes one to three digits and nothing else: a sign, a space or a trailing character fails, while
// 007 is read as 7. `*value` may have been written even when the result is false, as for 300 with
// a limit of 255.
bool ParseNumber(std::string_view text, uint32_t limit, uint32_t* value) {
    if (text.empty() || text.size() > 3) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && *value <= limit;
}

}  // namespace

bool ParseDottedAddress(std::string_view text, uint32_t* value) {
    *value = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t dot = i < 3 ? text.find('.') : text.size();
        uint32_t octet = 0;
        if (dot == std::string_view::npos || !ParseNumber(text.substr(0, dot), 255, &octet)) {
            return false;
        }
        *value = *value << 8 | octet;
        text.remove_prefix(i < 3 ? dot + 1 : dot);
    }
    return true;
}

namespace {

void PrintDotted(std::FILE* stream, uint32_t value) {
    std::fputs(protocol::DottedAddress(value).c_str(), stream);
}

}  // namespace

bool ParseAddressAndMask(std::string_view text, uint32_t* address, uint32_t* mask) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return false;
    }
    uint32_t a = 0;
    uint32_t m = 0;
    const std::string_view maskText = text.substr(slash + 1);
    if (!ParseDottedAddress(text.substr(0, slash), &a)) {
        return false;
    }
    if (maskText.find('.') != std::string_view::npos) {
        if (!ParseDottedAddress(maskText, &m)) {
            return false;
        }
    } else {
        uint32_t prefix = 0;
        if (!ParseNumber(maskText, 32, &prefix)) {
            return false;
        }
        m = prefix == 0 ? 0 : ~uint32_t{0} << (32 - prefix);
    }
    // A mask with a gap is no mask of a network; /0 and the address 0.0.0.0
    // are refused later, with their own reasons.
    if ((~m & (~m + 1)) != 0) {
        return false;
    }
    *address = a;
    *mask = m;
    return true;
}

int RunAddressSearch(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                     std::FILE* out, std::FILE* progress) {
    return RunAddressSearch(mode, address, mask, attempts, timeoutMs, out, progress,
                            MakeSocketEchoProber());
}

AddressSearchOutcome SearchAddress(int mode, uint32_t address, uint32_t mask, int attempts,
                                   int timeoutMs, std::FILE* progress,
                                   std::shared_ptr<EchoProber> prober) {
    // The worker posts to this local loop, so the function must not return while messages can
    // still come.
    platform::PollLoop loop;
    SearchParams params = MakeSearchParams(mode, address, mask, attempts, timeoutMs);
    params.notifyWindow = &loop;
    params.notifyMessage = kProgressMessage;
    const auto worker = std::make_shared<CSearchIpThread>(params, std::move(prober));
    AddressSearchOutcome outcome;
    // Without a thread no finished message would come, and the loop below has no deadline.
    if (!worker->CreateThread()) {
        outcome.status = AddressSearchOutcome::kNotStarted;
        return outcome;
    }
    loop.RunUntil(platform::PollLoop::Clock::time_point::max(),
                  [&](uint32_t message, uintptr_t code, intptr_t value) {
                      if (message != kProgressMessage) {
                          return;
                      }
                      if (code == kProgressProbing && progress != nullptr) {
                          PrintDotted(progress, static_cast<uint32_t>(value));
                          std::fputc('\n', progress);
                          std::fflush(progress);
                      } else if (code == kProgressFree) {
                          outcome.found = static_cast<uint32_t>(value);
                      } else if (code == kProgressProbeDenied) {
                          // Does not quit the loop: the worker's finished message is still to
                          // come.
                          outcome.status = AddressSearchOutcome::kProbeDenied;
                      } else if (code == kProgressFinished) {
                          loop.Quit();
                      }
                  });
    // The worker posts nothing after its last message; it only has to return.
    worker->WaitAndRelease(kWorkerWait);
    return outcome;
}

void ReportSearchFailure(const AddressSearchOutcome& outcome, std::FILE* stream) {
    if (outcome.status == AddressSearchOutcome::kNotStarted) {
        std::fprintf(stream, "the search could not start\n");
    } else if (outcome.status == AddressSearchOutcome::kProbeDenied) {
        const std::string_view text = res::LoadString(kProbeDeniedText);
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stream, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

int RunAddressSearch(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                     std::FILE* out, std::FILE* progress, std::shared_ptr<EchoProber> prober) {
    const AddressSearchOutcome outcome =
        SearchAddress(mode, address, mask, attempts, timeoutMs, progress, std::move(prober));
    // Failures are written to `progress`, so `out` carries only a search result.
    if (outcome.status != AddressSearchOutcome::kRan) {
        ReportSearchFailure(outcome, progress);
        return outcome.status == AddressSearchOutcome::kNotStarted ? 1 : 2;
    }
    // Zero means that no free address was reported. The mask is printed dotted even if it was
    // given as a prefix length.
    if (outcome.found != 0) {
        std::fputs("free ", out);
        PrintDotted(out, outcome.found);
        std::fputc('/', out);
        PrintDotted(out, mask);
        std::fputc('\n', out);
    } else {
        std::fputs("none\n", out);
    }
    return 0;
}

}  // namespace norvane::address
