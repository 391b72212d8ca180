/*
 * Checks the socket wrapper on Windows: its handles are not inherited by child processes, and
 * Winsock error numbers reach the caller as they are.
 */
#include <gtest/gtest.h>

#include "net/ws2_base.h"

namespace {

using norvane::net::CWS2Base;

TEST(Ws2BaseTest, SocketsDoNotLeakIntoStartedPrograms) {
    CWS2Base base;
    ASSERT_EQ(base.OpenSocket(0, SOCK_DGRAM, 0, "127.0.0.1", nullptr), 1);
    DWORD flags = 0;
    ASSERT_NE(GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(base.Socket())),
                                   &flags),
              0);
    EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
}

// The socket library's own numbers come through unchanged.
TEST(Ws2BaseTest, ErrorsAreTheSocketLibrarys) {
    CWS2Base base;
    ASSERT_TRUE(base.IsStarted());
    ASSERT_EQ(base.OpenSocket(0, SOCK_DGRAM, 0, "127.0.0.1", nullptr), 1);
    // The system chose the port, so it is read back from the socket and turned into host byte
    // order, the order in which it is handed to BindTo.
    const uint16_t port = [&] {
        sockaddr_in bound{};
        int length = sizeof bound;
        getsockname(static_cast<SOCKET>(base.Socket()), reinterpret_cast<sockaddr*>(&bound),
                    &length);
        return ntohs(bound.sin_port);
    }();
    CWS2Base second;
    ASSERT_EQ(second.CreateSocket(SOCK_DGRAM, 0, 0, AF_INET, nullptr), 1);
    int error = 0;
    EXPECT_EQ(second.BindTo(port, "127.0.0.1", &error), 0);
    EXPECT_EQ(error, WSAEADDRINUSE);
    int last = 0;
    // The failed bind stays readable through LastError, which gives the same number as its result
    // and through the pointer.
    EXPECT_EQ(second.LastError(&last), WSAEADDRINUSE);
    EXPECT_EQ(last, WSAEADDRINUSE);
}

}  // namespace
