#include "actions/share_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libsmbclient.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace norvane::actions {
namespace {

constexpr uint16_t kSmbPort = 445;

// No credentials: the anonymous user.
void NoCredentials(SMBCCTX*, const char*, const char*, char*, int, char* user, int userSize,
                   char* password, int passwordSize) {
    if (userSize > 0) {
        user[0] = '\0';
    }
    if (passwordSize > 0) {
        password[0] = '\0';
    }
}

// The library's context, made once on the SMB thread.
SMBCCTX* Context() {
    static SMBCCTX* const context = [] {
        SMBCCTX* made = smbc_new_context();
        if (made == nullptr) {
            return made;
        }
        smbc_setFunctionAuthDataWithContext(made, NoCredentials);
        smbc_setOptionUseKerberos(made, 0);
        smbc_setOptionFallbackAfterKerberos(made, 1);
        if (smbc_init_context(made) == nullptr) {
            smbc_free_context(made, 1);
            return static_cast<SMBCCTX*>(nullptr);
        }
        return made;
    }();
    return context;
}

}  // namespace

bool AcceptsSmbConnections(const std::string& address, int timeoutMs) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kSmbPort);
    // Only dotted addresses pass; a host name gives false and is not looked up.
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) {
        return false;
    }
    // Non-blocking, so connect returns at once and poll sets the limit on the wait.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd wait{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // A refused connection also makes the socket writable, so poll returns 1 for it and only
        // SO_ERROR tells it from success. A timeout (0) or a failed poll (-1) counts as not
        // connected.
        connected = poll(&wait, 1, timeoutMs) == 1 &&
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    close(fd);
    return connected;
}

bool ShareExists(const std::string& address, const std::string& share, int connectTimeoutMs) {
    if (!AcceptsSmbConnections(address, connectTimeoutMs)) {
        return false;
    }
    SMBCCTX* context = Context();
    if (context == nullptr) {
        return false;
    }
    const std::string url = "smb://" + address + "/" + share;
    SMBCFILE* folder = smbc_getFunctionOpendir(context)(context, url.c_str());
    if (folder == nullptr) {
        return errno == EACCES || errno == EPERM;
    }
    smbc_getFunctionClosedir(context)(context, folder);
    return true;
}

}  // namespace norvane::actions
