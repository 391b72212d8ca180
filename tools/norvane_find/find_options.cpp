#include "tools/norvane_find/find_options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "address/free_address_cli.h"
#include "tools/norvane_find/terminal_text.h"

namespace norvane::find {

const char* const kFindUsage =
    "usage: norvane-find [--seconds S] [--json | --csv] [--no-header] [--trace]\n"
    "       norvane-find --free-address|--check-address ADDRESS/MASK [--attempts N]\n"
    "                    [--timeout-ms N]\n"
    "       norvane-find --set-address MAC ADDRESS/MASK [--gateway G] [--no-check]\n"
    "                    [--seconds S] [--json | --csv] [--no-header]\n"
    "       norvane-find --watch [--interval S] [--missing-after N] [--trace]\n"
    "       norvane-find -h | --help | --version\n"
    "\n"
    "Broadcasts one search for appliances and lists those that answer, with the\n"
    "columns of the window's list.\n"
    "  --seconds S  how long to wait for replies: more than 0 and at most 86400,\n"
    "               fractions allowed (default 3; 60 with --set-address)\n"
    "  --json       {\"devices\":[{\"packetIdKind\":..,\"recordKind\":..,\"cells\":[16 texts],\n"
    "               \"fields\":{..}}]}: the list's texts and the appliance's named values\n"
    "  --csv        the sixteen columns as CSV (RFC 4180, UTF-8), titles first\n"
    "  --no-header  leave out the title line of the table or of the CSV\n"
    "  --trace      write the trace line of every recognised packet to standard error\n"
    "  -h, --help   print this text\n"
    "  --version    print the version\n"
    "\n"
    "Watching, for scripts and logs:\n"
    "  --watch      search again and again until interrupted (SIGINT, SIGTERM);\n"
    "               write one JSON object a line, at once, for each appliance that\n"
    "               appears, changes or stops answering: {\"event\":\"appeared\"|\n"
    "               \"changed\"|\"gone\",\"time\":\"2027-01-04T22:42:18.123Z\",\n"
    "               \"packetIdKind\":..,\"recordKind\":..,\"cells\":[..],\"fields\":{..}}\n"
    "  --interval S        seconds from one search to the next: at least 1 and at\n"
    "                      most 86400, fractions allowed (default 10)\n"
    "  --missing-after N   an appliance is gone when N searches in a row did not\n"
    "                      see it, 1 to 1000000 (default 3)\n"
    "\n"
    "Free address search by echo requests, as the window's address dialog runs it,\n"
    "in a network of one of this computer's interfaces:\n"
    "  --free-address ADDRESS/MASK   find a free address in that network\n"
    "  --check-address ADDRESS/MASK  check that ADDRESS, a host address of the\n"
    "                                network, is free\n"
    "  --attempts N    echo requests per address, 1 to 1000000 (default 3)\n"
    "  --timeout-ms N  wait per echo request in milliseconds, 1 to 1000000\n"
    "                  (default 2000)\n"
    "  Prints each address as it is probed to standard error, then \"free\n"
    "  ADDRESS/MASK\" or \"none\". MASK is a prefix length (24) or a contiguous\n"
    "  dotted mask (255.255.255.0).\n"
    "\n"
    "Temporary address, as the window's 設定 gives one:\n"
    "  --set-address MAC ADDRESS/MASK  gives the appliance whose hardware address\n"
    "               is MAC (00:90:fe:0a:1b:2c) a temporary address: checks by echo\n"
    "               requests that ADDRESS is free, sends the set-address request\n"
    "               and prints the appliance's row once it answers with it\n"
    "  --gateway G  the default gateway to set (default none)\n"
    "  --no-check   send without checking that ADDRESS is free\n"
    "\n"
    "Exit status:\n"
    "  0  done: the list (also when no appliance answered), the free address or\n"
    "     \"none\", the appliance answered with its temporary address, or the\n"
    "     watch was interrupted\n"
    "  1  failed, said on standard error: the search or a request could not be\n"
    "     sent (--watch says so and tries again), the output could not be\n"
    "     written, no local interface on the network, an address that is not a host\n"
    "     address, echo requests not allowed, no such appliance, the address in\n"
    "     use, or no answer within S seconds\n"
    "  2  the command line is wrong\n";

namespace {

// A day at most: longer waits are typing errors, and the clock must not
// overflow.
constexpr double kMaxSeconds = 86400;
// Small enough for an int, so the cast in ParseCount loses nothing. The error text for --attempts
// and --timeout-ms repeats the number.
constexpr long kMaxCount = 1000000;

// Plain decimal numbers only: digits with at most one point, no sign,
// exponent, hexadecimal, space or name such as "inf".
bool ParseSeconds(const std::string& text, double minimum, double* seconds) {
    bool digits = false;
    size_t points = 0;
    for (const char c : text) {
        digits = digits || std::isdigit(static_cast<unsigned char>(c));
        points += c == '.';
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') {
            return false;
        }
    }
    double value = 0;
    const char* end = text.data() + text.size();
    if (!digits || points > 1 || std::from_chars(text.data(), end, value).ptr != end ||
        value < minimum || value <= 0 || value > kMaxSeconds) {
        return false;
    }
    *seconds = value;
    return true;
}

// The first character must be a digit, which refuses the leading spaces and signs that strtol
// would skip or accept, such as " 5" and "+5". `value` is written only on success.
bool ParseCount(const std::string& text, int* value) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look wrong.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || parsed < 1 || parsed > kMaxCount) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

// An argument in a message: control characters escaped, and cut when long,
// so that a pasted screenful does not flood the terminal.
constexpr size_t kShownBytes = 64;

std::string Shown(const std::string& text) {
    if (text.size() <= kShownBytes) {
        return EscapeControls(text);
    }
    size_t cut = kShownBytes;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return EscapeControls(text.substr(0, cut)) + "…";
}

std::string LengthNote(const std::string& text) {
    return text.size() <= kShownBytes ? "" : " (" + std::to_string(text.size()) + " bytes)";
}

std::string Quoted(const std::string& text) {
    return "\"" + Shown(text) + "\"" + LengthNote(text);
}

// Shared by the messages of all three address options. It is worded to follow "needs ".
constexpr const char* kAddressForm =
    "ADDRESS/MASK with a contiguous mask, such as 192.168.0.10/24 or "
    "192.168.0.10/255.255.255.0";

}  // namespace

// Seventeen characters are six pairs of digits and five separators. The third character decides
// the separator and the others must match it, so a mix of ":" and "-" is refused. Bytes before a
// faulty pair are already written when this returns false.
bool ParseMac(const std::string& text, std::array<uint8_t, 6>* mac) {
    if (text.size() != 17) {
        return false;
    }
    const char separator = text[2];
    if (separator != ':' && separator != '-') {
        return false;
    }
    for (size_t i = 0; i < 6; ++i) {
        // Pair i starts at character i * 3: in "00:90:fe:0a:1b:2c" pair 1 is characters 3 and 4,
        // "90", and becomes 0x90. The last pair starts at 15 and has no separator after it, hence
        // the test for i < 5.
        const std::string pair = text.substr(i * 3, 2);
        // Both characters must be hex digits before std::stoul sees them. It would throw on a pair
        // without digits and would accept a sign or a leading space.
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
    std::string mode;  // the first of the address options given
    bool attemptsOrTimeout = false;
    bool searchSeconds = false;
    bool setAddressOnly = false;
    bool watchOnly = false;
    const auto fail = [error](const std::string& why) {
        *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const size_t values = arg == "--set-address" ? 2
                              : arg == "--seconds" || arg == "--interval" ||
                                      arg == "--missing-after" || arg == "--free-address" ||
                                      arg == "--check-address" || arg == "--gateway" ||
                                      arg == "--attempts" || arg == "--timeout-ms"
                                  ? 1
                                  : 0;
        if (i + values >= args.size()) {
            return fail(arg + (values == 2 ? " needs two values" : " needs a value"));
        }
        const std::string value = values > 0 ? args[i + 1] : std::string();
        if ((arg == "--free-address" || arg == "--check-address" || arg == "--set-address") &&
            !mode.empty()) {
            return fail("give one of --free-address, --check-address and --set-address, not " +
                        mode + " and " + arg);
        }
        if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--json") {
            options->json = true;
        } else if (arg == "--csv") {
            options->csv = true;
        } else if (arg == "--no-header") {
            options->noHeader = true;
        } else if (arg == "--trace") {
            options->trace = true;
        } else if (arg == "--seconds") {
            if (!ParseSeconds(value, 0, &options->seconds)) {
                return fail(
                    "--seconds needs a number of seconds more than 0 and at most 86400, "
                    "not " +
                    Quoted(value));
            }
            searchSeconds = true;
        } else if (arg == "--watch") {
            options->watch = true;
        } else if (arg == "--interval") {
            if (!ParseSeconds(value, 1, &options->interval)) {
                return fail(
                    "--interval needs a number of seconds from 1 to 86400, such as 10 or 2.5, "
                    "not " +
                    Quoted(value));
            }
            watchOnly = true;
        } else if (arg == "--missing-after") {
            if (!ParseCount(value, &options->missingAfter)) {
                return fail("--missing-after needs a whole number from 1 to 1000000, not " +
                            Quoted(value));
            }
            watchOnly = true;
        } else if (arg == "--free-address" || arg == "--check-address") {
            if (!address::ParseAddressAndMask(value, &options->address, &options->mask)) {
                return fail(arg + " needs " + kAddressForm + ", not " + Quoted(value));
            }
            options->addressMode = arg == "--free-address" ? 1 : 2;
        } else if (arg == "--set-address") {
            if (!ParseMac(value, &options->mac)) {
                return fail(
                    "--set-address needs a hardware address such as 00:90:fe:0a:1b:2c, "
                    "not " +
                    Quoted(value));
            }
            const std::string& target = args[i + 2];
            if (!address::ParseAddressAndMask(target, &options->address, &options->mask)) {
                return fail(std::string("--set-address needs ") + kAddressForm +
                            " after the hardware address, not " + Quoted(target));
            }
            options->setAddress = true;
        } else if (arg == "--gateway") {
            if (!address::ParseDottedAddress(value, &options->gateway)) {
                return fail("--gateway needs an address such as 192.168.0.1, not " + Quoted(value));
            }
            setAddressOnly = true;
        } else if (arg == "--no-check") {
            options->noCheck = true;
            setAddressOnly = true;
        } else if (arg == "--attempts" || arg == "--timeout-ms") {
            int* count = arg == "--attempts" ? &options->attempts : &options->timeoutMs;
            if (!ParseCount(value, count)) {
                return fail(arg + " needs a whole number from 1 to 1000000, not " + Quoted(value));
            }
            attemptsOrTimeout = true;
        } else if (arg == "--version") {
            return fail("--version goes alone");
        } else if (arg.starts_with("-")) {
            return fail("unknown option " + Shown(arg) + LengthNote(arg));
        } else {
            return fail("unexpected argument " + Quoted(arg));
        }
        if (arg == "--free-address" || arg == "--check-address" || arg == "--set-address") {
            mode = arg;
        }
        i += values;
    }
    if (setAddressOnly && !options->setAddress) {
        return fail("--gateway and --no-check go with --set-address");
    }
    if (options->setAddress && !searchSeconds) {
        options->seconds = kSetAddressSeconds;
    }
    if (attemptsOrTimeout && options->addressMode == 0) {
        return fail("--attempts and --timeout-ms go with --free-address or --check-address");
    }
    if (watchOnly && !options->watch) {
        return fail("--interval and --missing-after go with --watch");
    }
    if (options->watch && !mode.empty()) {
        return fail("--watch goes with the search for appliances, not with " + mode);
    }
    if (options->watch && (options->csv || options->noHeader || searchSeconds)) {
        return fail(
            "--watch writes JSON lines and searches every --interval seconds: "
            "--csv, --no-header and --seconds go with one search");
    }
    if (options->json && options->csv) {
        return fail("give one of --json and --csv");
    }
    if (options->noHeader && options->json) {
        return fail("--no-header goes with the table or --csv, not with --json");
    }
    if (options->addressMode != 0 &&
        (options->json || options->csv || options->noHeader || searchSeconds)) {
        return fail(mode + " prints one line: --json, --csv, --no-header and --seconds go " +
                    "with the search for appliances and --set-address");
    }
    return true;
}

}  // namespace norvane::find
