#pragma once

#include <cstdio>

namespace norvane::find {

// What an output stream leads to: a terminal, where control characters of
// appliance texts would act, or a regular file, which a spreadsheet may open.
struct OutputTarget {
    bool terminal = false;
    bool regularFile = false;
};

OutputTarget TargetOf(std::FILE* stream);

}  // namespace norvane::find
