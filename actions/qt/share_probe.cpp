#include "actions/qt/share_probe.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "actions/qt/smb_no_credentials.h"

namespace norvane::actions {
namespace {

constexpr uint16_t kSmbPort = 445;
constexpr const char* kSmbLibrary = "libsmbclient.so.0";

// The SMB library is loaded on the first share test, not at start: it and
// the libraries it needs would take longer to load than the whole window.
struct SmbLibrary {
    decltype(&smbc_new_context) newContext = nullptr;
    decltype(&smbc_setFunctionAuthDataWithContext) setAuth = nullptr;
    decltype(&smbc_setOptionUseKerberos) setUseKerberos = nullptr;
    decltype(&smbc_setOptionFallbackAfterKerberos) setFallback = nullptr;
    decltype(&smbc_init_context) initContext = nullptr;
    decltype(&smbc_free_context) freeContext = nullptr;
    decltype(&smbc_getFunctionOpendir) opendir = nullptr;
    decltype(&smbc_getFunctionClosedir) closedir = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

const SmbLibrary* LoadSmbLibrary() {
    void* library = dlopen(kSmbLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    static SmbLibrary loaded;
    if (Find(library, "smbc_new_context", &loaded.newContext) &&
        Find(library, "smbc_setFunctionAuthDataWithContext", &loaded.setAuth) &&
        Find(library, "smbc_setOptionUseKerberos", &loaded.setUseKerberos) &&
        Find(library, "smbc_setOptionFallbackAfterKerberos", &loaded.setFallback) &&
        Find(library, "smbc_init_context", &loaded.initContext) &&
        Find(library, "smbc_free_context", &loaded.freeContext) &&
        Find(library, "smbc_getFunctionOpendir", &loaded.opendir) &&
        Find(library, "smbc_getFunctionClosedir", &loaded.closedir)) {
        return &loaded;
    }
    return nullptr;
}

// The library's context, made once on the SMB thread.
struct SmbContext {
    const SmbLibrary* library = nullptr;
    SMBCCTX* context = nullptr;
};

SmbContext Context() {
    static const SmbContext made = [] {
        SmbContext result;
        result.library = LoadSmbLibrary();
        if (result.library == nullptr) {
            return result;
        }
        SMBCCTX* context = result.library->newContext();
        if (context == nullptr) {
            return result;
        }
        result.library->setAuth(context, NoCredentials);
        result.library->setUseKerberos(context, 0);
        result.library->setFallback(context, 1);
        if (result.library->initContext(context) == nullptr) {
            result.library->freeContext(context, 1);
            return result;
        }
        result.context = context;
        return result;
    }();
    return made;
}

}  // namespace

bool AcceptsSmbConnections(const std::string& address, int timeoutMs) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kSmbPort);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) {
        return false;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd wait{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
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
    const SmbContext smb = Context();
    if (smb.context == nullptr) {
        return false;
    }
    const std::string url = "smb://" + address + "/" + share;
    SMBCFILE* folder = smb.library->opendir(smb.context)(smb.context, url.c_str());
    if (folder == nullptr) {
        return errno == EACCES || errno == EPERM;
    }
    smb.library->closedir(smb.context)(smb.context, folder);
    return true;
}

}  // namespace norvane::actions
