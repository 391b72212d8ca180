/*
 * Checks what the socket wrapper does on Linux: errno values come out as Winsock error numbers,
 * with 0 staying 0, and a socket it opens is marked close-on-exec.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "net/ws2_base.h"

namespace {

using norvane::net::CWS2Base;
using norvane::net::WinsockErrorFromErrno;

struct ErrnoCase {
    int errnoValue;
    int winsock;
};

TEST(WinsockErrorTest, MapsErrnoToSocketLibraryNumbers) {
    const ErrnoCase cases[] = {
        {0, 0},
        {EINTR, 10004},
        {EACCES, 10013},
        {EINVAL, 10022},
        {EAGAIN, 10035},
        {EBADF, 10038},
        {EMSGSIZE, 10040},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ENETUNREACH, 10051},
        {ENOBUFS, 10055},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065},
        {ENOENT, 10107},
    };
    for (const ErrnoCase& c : cases) {
        EXPECT_EQ(WinsockErrorFromErrno(c.errnoValue), c.winsock) << "errno " << c.errnoValue;
    }
}

TEST(Ws2BaseTest, SocketsDoNotLeakIntoStartedPrograms) {
    CWS2Base base;
    ASSERT_EQ(base.OpenSocket(0, SOCK_DGRAM, 0, "127.0.0.1", nullptr), 1);
    // With FD_CLOEXEC set, the kernel closes the descriptor when a started program replaces the
    // process image, so that program cannot hold the port open.
    EXPECT_NE(fcntl(base.Socket(), F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
