/*
 * Turns command-line arguments into SimOptions and tells whether the process runs in the machine's
 * own network namespace. ParseSimOptions walks the arguments once, leaving the port and the comma
 * list to ParsePort and ParseExtras, and stores results as it goes, so after a failure the options
 * may be partly filled. InInitialNetworkNamespace rests on SameFile, which compares two /proc
 * files by identity.
 */
#include "tools/nas_sim/sim_options.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace norvane::nas_sim {

const char* const kSimUsage =
    "usage: nas-sim [--port N] [--move-interface] [--web-pages] [--also-send KINDS]\n"
    "               [--allow-host-network] DESCRIPTION.json\n"
    "  Plays the appliances of DESCRIPTION.json (see tools/nas_sim/README.md).\n"
    "  --port N           listen on UDP port N, 1 to 65535 (default 2010)\n"
    "  --move-interface   an applied set-address request also moves the interface address\n"
    "  --web-pages        serve a small page for each Web UI, RavarOdor and DUVAVI page the\n"
    "                     appliances advertise (HTTP, on the ports their records name)\n"
    "  --also-send KINDS  after each reply also send broken datagrams; KINDS is a comma list\n"
    "                     of garbage, short, foreign, oversize, wrong-command\n"
    "  --allow-host-network  run even in the machine's own network namespace, where it\n"
    "                     answers real searches (by default it refuses)\n"
    "  --help             print this text\n"
    "  --version          print the version\n";

namespace {

constexpr std::array<std::pair<std::string_view, Extra>, 5> kExtraNames = {{
    {"garbage", Extra::Garbage},
    {"short", Extra::Short},
    {"foreign", Extra::Foreign},
    {"oversize", Extra::Oversize},
    {"wrong-command", Extra::WrongCommand},
}};

// Appends to what is already there, so repeated --also-send options add up and a kind named twice
// is stored twice. An empty item, as in "garbage,,short" or after a trailing comma, matches no
// name and fails.
bool ParseExtras(std::string_view list, std::vector<Extra>* extras, std::string* error) {
    while (true) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const auto* found = std::find_if(kExtraNames.begin(), kExtraNames.end(),
                                         [&](const auto& extra) { return extra.first == item; });
        if (found == kExtraNames.end()) {
            *error = "--also-send: unknown kind \"" + std::string(item) +
                     "\" (garbage, short, foreign, oversize, wrong-command)";
            return false;
        }
        extras->push_back(found->second);
        if (comma == std::string_view::npos) {
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

bool ParsePort(const std::string& text, uint16_t* port) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // from_chars takes no plus sign or leading space, and `stop != end` refuses "80x". Parsing
    // into a wider type lets 70000 reach the range test; cast to 16 bits it would become 4464.
    if (text.empty() || status != std::errc() || stop != end || value < 1 || value > 65535) {
        return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* options,
                     std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--move-interface") {
            options->moveInterface = true;
        } else if (arg == "--web-pages") {
            options->webPages = true;
        } else if (arg == "--allow-host-network") {
            options->allowHostNetwork = true;
        } else if (arg == "--port" || arg == "--also-send") {
            if (!hasValue) {
                *error = arg + " needs a value";
                return false;
            }
            // The increment consumes the value, whatever it looks like: in "--port --help" the
            // second word is taken as the port and refused.
            const std::string& value = args[++i];
            if (arg == "--port" && !ParsePort(value, &options->port)) {
                *error = "--port needs a whole number from 1 to 65535, not \"" + value + "\"";
                return false;
            }
            if (arg == "--also-send" && !ParseExtras(value, &options->extras, error)) {
                return false;
            }
        } else if (arg.starts_with("-")) {
            *error = "unknown option " + arg;
            return false;
        } else if (!options->file.empty()) {
            *error = "one description file only, not also " + arg;
            return false;
        } else {
            options->file = arg;
        }
    }
    // --help waives the file but does not end the loop, so a bad argument after it still fails.
    if (options->file.empty() && !options->help) {
        *error = "no description file given";
        return false;
    }
    return true;
}

std::optional<bool> SameFile(const char* a, const char* b, std::string* error) {
    struct stat first {};
    struct stat second {};
    for (const auto& [path, info] : {std::pair{a, &first}, std::pair{b, &second}}) {
        if (stat(path, info) != 0) {
            *error = std::string("cannot read ") + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    // Inode numbers are unique only within one device, so both fields must agree. stat follows
    // links, so the ns entries under /proc are compared by the namespace they lead to.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<bool> InInitialNetworkNamespace(std::string* error) {
    const std::optional<bool> same = SameFile("/proc/self/ns/net", "/proc/1/ns/net", error);
    // `same` here tests whether there is an answer, not what it is: false is returned as it
    // stands, and a failed read leads to the second try. If that one succeeds, `error` still holds
    // the first failure's text, so it means something only when nothing is returned.
    return same ? same : SameFile("/proc/self/net/dev", "/proc/1/net/dev", error);
}

}  // namespace norvane::nas_sim
