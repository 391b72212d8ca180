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

bool ParseNumber(std::string_view text, uint32_t limit, uint32_t* value) {
    if (text.empty() || text.size() > 3) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && *value <= limit;
}

bool ParseDotted(std::string_view text, uint32_t* value) {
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
    if (!ParseDotted(text.substr(0, slash), &a)) {
        return false;
    }
    if (maskText.find('.') != std::string_view::npos) {
        if (!ParseDotted(maskText, &m)) {
            return false;
        }
    } else {
        uint32_t prefix = 0;
        if (!ParseNumber(maskText, 32, &prefix)) {
            return false;
        }
        m = prefix == 0 ? 0 : ~uint32_t{0} << (32 - prefix);
    }
    if (a == 0 || m == 0) {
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

int RunAddressSearch(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                     std::FILE* out, std::FILE* progress, std::shared_ptr<EchoProber> prober) {
    platform::PollLoop loop;
    SearchParams params = MakeSearchParams(mode, address, mask, attempts, timeoutMs);
    params.notifyWindow = &loop;
    params.notifyMessage = kProgressMessage;
    const auto worker = std::make_shared<CSearchIpThread>(params, std::move(prober));
    if (!worker->CreateThread()) {
        std::fprintf(progress, "the search could not start\n");
        return 1;
    }

    uint32_t found = 0;
    bool denied = false;
    loop.RunUntil(platform::PollLoop::Clock::time_point::max(),
                  [&](uint32_t message, uintptr_t code, intptr_t value) {
                      if (message != kProgressMessage) {
                          return;
                      }
                      if (code == kProgressProbing) {
                          PrintDotted(progress, static_cast<uint32_t>(value));
                          std::fputc('\n', progress);
                          std::fflush(progress);
                      } else if (code == kProgressFree) {
                          found = static_cast<uint32_t>(value);
                      } else if (code == kProgressProbeDenied) {
                          denied = true;
                      } else if (code == kProgressFinished) {
                          loop.Quit();
                      }
                  });
    // The worker posts nothing after its last message; it only has to return.
    worker->WaitAndRelease(kWorkerWait);

    if (denied) {
        const std::string_view text = res::LoadString(kProbeDeniedText);
        std::fprintf(progress, "%.*s\n", static_cast<int>(text.size()), text.data());
        return 2;
    }
    if (found != 0) {
        std::fputs("free ", out);
        PrintDotted(out, found);
        std::fputc('/', out);
        PrintDotted(out, mask);
        std::fputc('\n', out);
    } else {
        std::fputs("none\n", out);
    }
    return 0;
}

}  // namespace norvane::address
