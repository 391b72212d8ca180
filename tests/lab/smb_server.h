#pragma once

#include <memory>
#include <string>

#include "tests/lab/lab_fixture.h"

namespace norvane::lab {

// The password of the share "secure" (user root) of every SmbServer.
inline constexpr const char* kSmbPassword = "lab-secret";

// smbd in a lab namespace with a private configuration: a share Public open
// to guests (when asked for) and a share "secure" for root with
// kSmbPassword. Stopped and removed when the object goes.
class SmbServer {
public:
    SmbServer(const Lab& lab, const std::string& node, bool withPublic);
    ~SmbServer();
    SmbServer(const SmbServer&) = delete;
    SmbServer& operator=(const SmbServer&) = delete;

    bool ok() const { return started; }

private:
    bool started = false;
    std::string dir;
    std::unique_ptr<LabProcess> server;
};

// The host at 10.1.0.1 and four appliance nodes s1 to s4 at 10.1.0.11 to
// 10.1.0.14 on one segment.
extern const char* const kShareLan;

// Makes `node` drop whatever comes to its port 445: an address that does not
// answer.
bool DropSmb(const Lab& lab, const std::string& node);

// Waits, from the calling thread's namespace, until port 445 of `address`
// accepts connections (at most timeoutMs).
bool WaitForSmb(const std::string& address, int timeoutMs = 10000);

}  // namespace norvane::lab
