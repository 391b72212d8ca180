#pragma once

#include <string>
#include <vector>

namespace norvane::find {

struct FindOptions {
    double seconds = 3;
    bool json = false;
    bool trace = false;
    bool help = false;
};

// Reads the command line (without the program name). On failure returns
// false and says why in `error`.
bool ParseFindOptions(const std::vector<std::string>& args, FindOptions* options,
                      std::string* error);

extern const char* const kFindUsage;

}  // namespace norvane::find
