#include "tools/norvane_find/find_options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "address/free_address_cli.h"

namespace norvane::find {

const char* const kFindUsage =
    "usage: norvane-find [--seconds S] [--json] [--trace]\n"
    "       norvane-find --free-address|--check-address ADDRESS/MASK [--attempts N]\n"
    "                    [--timeout-ms N]\n"
    "  Broadcasts one search for appliances and lists those that answer.\n"
    "  --seconds S  how long to wait for replies, S > 0, fractions allowed (default 3)\n"
    "  --json       print {\"devices\":[{\"packetIdKind\":..,\"recordKind\":..,\"cells\":[..]}]}\n"
    "  --trace      write the trace line of every recognised packet to standard error\n"
    "  --free-address ADDRESS/MASK   find a free address in that network by echo requests\n"
    "  --check-address ADDRESS/MASK  check that the address is free\n"
    "  --attempts N    echo requests per address (default 3)\n"
    "  --timeout-ms N  wait per echo request in milliseconds (default 2000)\n"
    "  --help       print this text\n"
    "  --version    print the version\n"
    "       norvane-find --set-address MAC ADDRESS/MASK [--gateway G] [--no-check]\n"
    "                    [--seconds S] [--json]\n"
    "  Gives the appliance whose hardware address is MAC (00:90:fe:0a:1b:2c) a\n"
    "  temporary address: checks by echo requests that ADDRESS is free, sends the\n"
    "  set-address request and prints the appliance's row once it answers again.\n"
    "  Exit 1 when no such appliance answers, the address is in use or no answer\n"
    "  comes within S seconds (default 60).\n"
    "  --gateway G  the default gateway to set (default none)\n"
    "  --no-check   send without checking that ADDRESS is free\n";

namespace {

// A day at most: longer waits are typing errors, and the clock must not
// overflow.
constexpr double kMaxSeconds = 86400;

bool ParseSeconds(const std::string& text, double* seconds) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value) || value <= 0 || value > kMaxSeconds) {
        return false;
    }
    *seconds = value;
    return true;
}

bool ParseCount(const std::string& text, int* value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < 1 || parsed > 1000000) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

}  // namespace

bool ParseMac(const std::string& text, std::array<uint8_t, 6>* mac) {
    if (text.size() != 17) {
        return false;
    }
    const char separator = text[2];
    if (separator != ':' && separator != '-') {
        return false;
    }
    for (size_t i = 0; i < 6; ++i) {
        const std::string pair = text.substr(i * 3, 2);
        if ((i < 5 && text[i * 3 + 2] != separator) ||
            !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
            return false;
        }
        (*mac)[i] = static_cast<uint8_t>(std::stoul(pair, nullptr, 16));
    }
    return true;
}

bool ParseFindOptions(const std::vector<std::string>& args, FindOptions* options,
                      std::string* error) {
    bool attemptsOrTimeout = false;
    bool searchSeconds = false;
    bool setAddressOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            options->help = true;
        } else if (arg == "--json") {
            options->json = true;
        } else if (arg == "--trace") {
            options->trace = true;
        } else if (arg == "--seconds") {
            if (i + 1 >= args.size() || !ParseSeconds(args[i + 1], &options->seconds)) {
                *error = "--seconds needs a number of seconds greater than 0";
                return false;
            }
            searchSeconds = true;
            ++i;
        } else if (arg == "--free-address" || arg == "--check-address") {
            if (options->addressMode != 0 || i + 1 >= args.size() ||
                !address::ParseAddressAndMask(args[i + 1], &options->address, &options->mask)) {
                *error = arg + " needs one ADDRESS/MASK, such as 192.168.0.10/24";
                return false;
            }
            options->addressMode = arg == "--free-address" ? 1 : 2;
            ++i;
        } else if (arg == "--set-address") {
            if (options->setAddress || i + 2 >= args.size() ||
                !ParseMac(args[i + 1], &options->mac) ||
                !address::ParseAddressAndMask(args[i + 2], &options->address, &options->mask)) {
                *error =
                    "--set-address needs MAC ADDRESS/MASK, such as 00:90:fe:0a:1b:2c "
                    "192.168.0.10/24";
                return false;
            }
            options->setAddress = true;
            i += 2;
        } else if (arg == "--gateway") {
            if (i + 1 >= args.size() ||
                !address::ParseDottedAddress(args[i + 1], &options->gateway)) {
                *error = "--gateway needs an address, such as 192.168.0.1";
                return false;
            }
            setAddressOnly = true;
            ++i;
        } else if (arg == "--no-check") {
            options->noCheck = true;
            setAddressOnly = true;
        } else if (arg == "--attempts" || arg == "--timeout-ms") {
            int* value = arg == "--attempts" ? &options->attempts : &options->timeoutMs;
            if (i + 1 >= args.size() || !ParseCount(args[i + 1], value)) {
                *error = arg + " needs a whole number from 1";
                return false;
            }
            attemptsOrTimeout = true;
            ++i;
        } else {
            *error = "unknown argument: " + arg;
            return false;
        }
    }
    if (setAddressOnly && !options->setAddress) {
        *error = "--gateway and --no-check go with --set-address";
        return false;
    }
    if (options->setAddress && options->addressMode != 0) {
        *error = "--set-address goes without --free-address and --check-address";
        return false;
    }
    if (options->setAddress && !searchSeconds) {
        options->seconds = kSetAddressSeconds;
    }
    if (attemptsOrTimeout && options->addressMode == 0) {
        *error = "--attempts and --timeout-ms go with --free-address or --check-address";
        return false;
    }
    if (options->addressMode != 0 && (options->json || searchSeconds)) {
        *error = "--json and --seconds go with the search for appliances";
        return false;
    }
    return true;
}

}  // namespace norvane::find
