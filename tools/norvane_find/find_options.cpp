#include "tools/norvane_find/find_options.h"

#include <cmath>
#include <cstdlib>

namespace norvane::find {

const char* const kFindUsage =
    "usage: norvane-find [--seconds S] [--json] [--trace]\n"
    "  Broadcasts one search for appliances and lists those that answer.\n"
    "  --seconds S  how long to wait for replies, S > 0, fractions allowed (default 3)\n"
    "  --json       print {\"devices\":[{\"packetIdKind\":..,\"recordKind\":..,\"cells\":[..]}]}\n"
    "  --trace      write the trace line of every recognised packet to standard error\n"
    "  --help       print this text\n";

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

}  // namespace

bool ParseFindOptions(const std::vector<std::string>& args, FindOptions* options,
                      std::string* error) {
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
            ++i;
        } else {
            *error = "unknown argument: " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace norvane::find
