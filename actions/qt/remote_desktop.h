#pragma once

#include <string>

namespace norvane::actions {

// Starts a Remote Desktop client for a dotted address: the desktop's handler
// of rdp:// URLs when one is registered, else the first client found on
// PATH (xfreerdp, remmina, rdesktop). Failures are silent.
void StartRemoteDesktop(const std::string& address);

}  // namespace norvane::actions
