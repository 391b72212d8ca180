/*
 * Translates Linux errno values into Winsock error codes through a table, so that callers handle
 * one set of codes on both platforms.
 */
#include <cerrno>

#include "net/ws2_base.h"

namespace norvane::net {

namespace {

// Several errno values may share one Winsock code, such as EPIPE and ESHUTDOWN, so the mapping
// cannot be reversed.
struct ErrnoMapping {
    int errnoValue;
    int winsock;
};

// EAGAIN and EWOULDBLOCK are one value on Linux, and so are ENOTSUP and
// EOPNOTSUPP. A socket handle that is not open is "not a socket" there.
constexpr ErrnoMapping kMappings[] = {
    {EINTR, kWsaEintr},
    {EBADF, kWsaEnotsock},
    {EACCES, kWsaEacces},
    {EPERM, kWsaEacces},
    {EFAULT, kWsaEfault},
    {EINVAL, kWsaEinval},
    {EMFILE, kWsaEmfile},
    {ENFILE, kWsaEmfile},
    {EAGAIN, kWsaEwouldblock},
    {EINPROGRESS, kWsaEinprogress},
    {EALREADY, kWsaEalready},
    {ENOTSOCK, kWsaEnotsock},
    {EDESTADDRREQ, kWsaEdestaddrreq},
    {EMSGSIZE, kWsaEmsgsize},
    {EPROTOTYPE, kWsaEprototype},
    {ENOPROTOOPT, kWsaEnoprotoopt},
    {EPROTONOSUPPORT, kWsaEprotonosupport},
    {ESOCKTNOSUPPORT, kWsaEsocktnosupport},
    {EOPNOTSUPP, kWsaEopnotsupp},
    {EPFNOSUPPORT, kWsaEpfnosupport},
    {EAFNOSUPPORT, kWsaEafnosupport},
    {EADDRINUSE, kWsaEaddrinuse},
    {EADDRNOTAVAIL, kWsaEaddrnotavail},
    {ENETDOWN, kWsaEnetdown},
    {ENETUNREACH, kWsaEnetunreach},
    {ENETRESET, kWsaEnetreset},
    {ECONNABORTED, kWsaEconnaborted},
    {ECONNRESET, kWsaEconnreset},
    {ENOBUFS, kWsaEnobufs},
    {ENOMEM, kWsaEnobufs},
    {EISCONN, kWsaEisconn},
    {ENOTCONN, kWsaEnotconn},
    {ESHUTDOWN, kWsaEshutdown},
    {EPIPE, kWsaEshutdown},
    {ETIMEDOUT, kWsaEtimedout},
    {ECONNREFUSED, kWsaEconnrefused},
    {ELOOP, kWsaEloop},
    {ENAMETOOLONG, kWsaEnametoolong},
    {EHOSTDOWN, kWsaEhostdown},
    {EHOSTUNREACH, kWsaEhostunreach},
};

}  // namespace

int WinsockErrorFromErrno(int errnoValue) {
    // Zero means no error and must not fall through to the general failure code below.
    if (errnoValue == 0) {
        return 0;
    }
    // The first match wins, so a second entry for the same errno value would have no effect.
    for (const ErrnoMapping& m : kMappings) {
        if (m.errnoValue == errnoValue) {
            return m.winsock;
        }
    }
    // An errno without an entry still reports a failure, though its original value is lost to the
    // caller.
    return kWsaSyscallFailure;
}

}  // namespace norvane::net
