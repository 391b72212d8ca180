#pragma once

#include <functional>
#include <string>

namespace norvane::actions {

// Starts a Remote Desktop client for a dotted address: the desktop's handler
// of rdp:// URLs when one is registered, else the first client found on
// PATH (xfreerdp, remmina, rdesktop). `failed` runs on this thread, at once
// or once the handler's xdg-open has ended, when no client started.
void StartRemoteDesktop(const std::string& address, std::function<void()> failed);

}  // namespace norvane::actions
