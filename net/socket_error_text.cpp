/*
 * Turns a socket error number into readable text by looking it up in a fixed table and appending
 * the number in brackets. The codes are the Winsock-style constants that the socket wrapper
 * reports, so on Linux an errno has to pass through WinsockErrorFromErrno first.
 */
#include "net/socket_error_text.h"

#include "net/ws2_base.h"

namespace norvane::net {

namespace {

struct ErrorWords {
    int code;
    const char* words;
};

// Order does not matter as long as each code appears once; with a repeated code, the later entry's
// words would win, since the search does not stop at a match.
constexpr ErrorWords kWords[] = {
    {kWsaEintr, "interrupted"},
    {kWsaEacces, "permission denied"},
    {kWsaEfault, "bad address"},
    {kWsaEinval, "invalid argument"},
    {kWsaEmfile, "too many open sockets"},
    {kWsaEwouldblock, "the operation would block"},
    {kWsaEinprogress, "operation now in progress"},
    {kWsaEalready, "operation already in progress"},
    {kWsaEnotsock, "not a socket"},
    {kWsaEdestaddrreq, "destination address required"},
    {kWsaEmsgsize, "message too long"},
    {kWsaEprototype, "wrong protocol type for the socket"},
    {kWsaEnoprotoopt, "protocol option not available"},
    {kWsaEprotonosupport, "protocol not supported"},
    {kWsaEsocktnosupport, "socket type not supported"},
    {kWsaEopnotsupp, "operation not supported"},
    {kWsaEpfnosupport, "protocol family not supported"},
    {kWsaEafnosupport, "address family not supported"},
    {kWsaEaddrinuse, "address already in use"},
    {kWsaEaddrnotavail, "address not available"},
    {kWsaEnetdown, "network is down"},
    {kWsaEnetunreach, "network is unreachable"},
    {kWsaEnetreset, "network dropped the connection"},
    {kWsaEconnaborted, "connection aborted"},
    {kWsaEconnreset, "connection reset by the peer"},
    {kWsaEnobufs, "no buffer space available"},
    {kWsaEisconn, "already connected"},
    {kWsaEnotconn, "not connected"},
    {kWsaEshutdown, "cannot send after the socket was shut down"},
    {kWsaEtimedout, "timed out"},
    {kWsaEconnrefused, "connection refused"},
    {kWsaEloop, "too many levels of symbolic links"},
    {kWsaEnametoolong, "name too long"},
    {kWsaEhostdown, "host is down"},
    {kWsaEhostunreach, "no route to host"},
    {kWsaSyscallFailure, "system call failed"},
};

}  // namespace

std::string SocketErrorText(int code) {
    // Defaults for codes outside the table: 0 becomes "the socket library did not start (0)", and
    // an unknown number keeps "socket error" with its value, so the number is still there to look
    // up.
    const char* words = code == 0 ? "the socket library did not start" : "socket error";
    for (const ErrorWords& entry : kWords) {
        if (entry.code == code) {
            words = entry.words;
        }
    }
    return std::string(words) + " (" + std::to_string(code) + ")";
}

}  // namespace norvane::net
