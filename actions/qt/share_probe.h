#pragma once

#include <string>

namespace norvane::actions {

// True when port 445 of the dotted `address` accepts a TCP connection
// within `timeoutMs`.
bool AcceptsSmbConnections(const std::string& address, int timeoutMs);

// True when the share smb://address/share exists: port 445 answers within
// `connectTimeoutMs` (libsmbclient alone would wait seconds for an address
// that does not answer), then libsmbclient opens the share as a directory
// without credentials; a share that refuses a user without credentials
// exists too. Blocks: call it on the SMB thread only (smb_thread.h).
bool ShareExists(const std::string& address, const std::string& share, int connectTimeoutMs);

}  // namespace norvane::actions
