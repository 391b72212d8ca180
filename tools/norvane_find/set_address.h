#pragma once

#include "tools/norvane_find/find_options.h"

namespace norvane::find {

// --set-address: finds the appliance, checks the address, sends the request
// and waits for the appliance's answer, as the window's address flow does.
// The exit status: 0 when it answered, 1 otherwise (said on standard error).
int RunSetAddress(const FindOptions& options);

}  // namespace norvane::find
