#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
// The constants below carry the same values; the library's macros would
// shadow them.
#undef FD_READ
#undef FD_CLOSE
#undef SOCKET_ERROR
#undef INVALID_SOCKET
// Window system macros that would rename operations of ours (a message
// target's PostMessage, the string table's LoadString) in some files only.
#undef PostMessage
#undef LoadString
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstdint>
#include <string>

namespace norvane::net {

// Socket-library error numbers handed out through the error out-parameters,
// the same on every platform.
enum WinsockError : int {
    kWsaEintr = 10004,
    kWsaEacces = 10013,
    kWsaEfault = 10014,
    kWsaEinval = 10022,
    kWsaEmfile = 10024,
    kWsaEwouldblock = 10035,
    kWsaEinprogress = 10036,
    kWsaEalready = 10037,
    kWsaEnotsock = 10038,
    kWsaEdestaddrreq = 10039,
    kWsaEmsgsize = 10040,
    kWsaEprototype = 10041,
    kWsaEnoprotoopt = 10042,
    kWsaEprotonosupport = 10043,
    kWsaEsocktnosupport = 10044,
    kWsaEopnotsupp = 10045,
    kWsaEpfnosupport = 10046,
    kWsaEafnosupport = 10047,
    kWsaEaddrinuse = 10048,
    kWsaEaddrnotavail = 10049,
    kWsaEnetdown = 10050,
    kWsaEnetunreach = 10051,
    kWsaEnetreset = 10052,
    kWsaEconnaborted = 10053,
    kWsaEconnreset = 10054,
    kWsaEnobufs = 10055,
    kWsaEisconn = 10056,
    kWsaEnotconn = 10057,
    kWsaEshutdown = 10058,
    kWsaEtimedout = 10060,
    kWsaEconnrefused = 10061,
    kWsaEloop = 10062,
    kWsaEnametoolong = 10063,
    kWsaEhostdown = 10064,
    kWsaEhostunreach = 10065,
    // A failing call whose errno has no socket-library number of its own.
    kWsaSyscallFailure = 10107,
};

// The socket-library number of an errno value (one table for all of net/).
int WinsockErrorFromErrno(int errnoValue);

// Whether a datagram waits on `socket`, waiting up to timeoutMs for one.
bool WaitSocketReadable(int socket, int timeoutMs);

inline constexpr uint32_t FD_READ = 0x01;
inline constexpr uint32_t FD_CLOSE = 0x20;
inline constexpr int SOCKET_ERROR = -1;
inline constexpr int INVALID_SOCKET = -1;

// One slot of a batch read: the caller's buffer, and what arrived in it.
struct ReceivedDatagram {
    uint8_t* bytes = nullptr;
    int capacity = 0;
    // The byte count, or -1 for a datagram longer than the buffer (it is gone).
    int size = 0;
    // The sender's IPv4 address, in network byte order.
    uint32_t sourceAddress = 0;
};

// Owns one socket. Operations report 1/0 or a byte count with -1, and store
// a socket-library error number through the optional last argument.
class CWS2Base {
public:
    CWS2Base();
    CWS2Base(const CWS2Base&) = delete;
    CWS2Base& operator=(const CWS2Base&) = delete;

    virtual int Send(const void* data, int length, int flags, int* error);
    virtual int Receive(void* buffer, int size, int flags, int* error);
    virtual ~CWS2Base();
    virtual int ReleaseEvent(uint32_t unused);

    bool IsStarted() const { return startupResult == 0; }
    int LastError(int* error) const;

    int CreateSocket(int type, uint32_t eventMask, int protocol, int family, int* error);
    int Bind(const sockaddr* address, socklen_t length, int* error);
    int BindTo(uint16_t port, const char* addressText, int* error);
    int SetOption(int optionName, const void* value, socklen_t length, int level, int* error);
    int SendTo(const void* data, int length, const sockaddr* address, socklen_t addressLength,
               int flags, int* error);
    // No host: the limited broadcast 255.255.255.255, sent through every up,
    // broadcast-capable IPv4 interface.
    int SendToHost(const void* data, int length, uint16_t port, const char* host, int flags,
                   int* error);
    int ReceiveFrom(void* buffer, int size, sockaddr* address, socklen_t* addressLength, int flags,
                    int* error);
    int ReceiveFromHost(void* buffer, int size, std::string* sourceText, uint16_t* sourcePort,
                        int flags, int* error);
    // Fills up to `count` slots with datagrams that wait, without waiting for
    // more; one system call where the platform has one for it. Returns the
    // slots filled, or -1 when none was (10035: nothing waited).
    int ReceiveBatch(ReceivedDatagram* slots, int count, int* error);
    int OpenSocket(uint16_t port, int type, uint32_t eventMask, const char* addressText,
                   int* error);
    void CloseSocket();
    int CloseEvent();

    // Asks for a receive buffer of `bytes`, beyond the system's cap where
    // the process may; 1 when a size was set.
    int SetReceiveBuffer(int bytes);

    // Calls never block from now on: a receive with nothing waiting fails
    // with 10035.
    int SetNonBlocking(int* error);
    // Whether a datagram waits, waiting up to timeoutMs for one (0: just
    // look). False without a socket.
    bool WaitReadable(int timeoutMs) const;

    int Socket() const { return socket; }

protected:
    uint32_t eventMask = 0;
    // Where the platform has no event objects, the flag only keeps the
    // bookkeeping of CreateSocket, CloseSocket and CloseEvent.
    bool eventObject = false;
    void* event = nullptr;  // the event object's handle, where there is one
    int startupResult = 0;
    int socket = INVALID_SOCKET;
    // Set once SetNonBlocking succeeds, for the socket open now.
    bool nonBlocking = false;
};

}  // namespace norvane::net
