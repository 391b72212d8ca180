/*
 * Runs a real PollLoop and checks the order, number and end of the messages it delivers. A test
 * posts messages or watches a UDP socket, then calls RunUntil, which hands messages to a lambda
 * until Quit is called or the deadline passes. The result tells the two ends apart: true after
 * Quit, false after the deadline. Local UDP peers supply the datagrams, and two tests post or quit
 * from a second thread to wake a waiting loop.
 */
#include "platform/poll_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "discovery_udp_peer.h"

namespace {

using norvane::platform::PollLoop;
using norvane::testing_support::UdpPeer;

// Long enough never to end a run that works; a loop that fails to wake
// runs into the test's time-out instead.
PollLoop::Clock::time_point Later() {
    return PollLoop::Clock::now() + std::chrono::seconds(20);
}

// Messages 2 and 3 are posted while message 1 is being handled. If PostMessage called the handler
// directly, "begin 2" would stand before "end 1".
TEST(PollLoopTest, PostedMessagesArriveInOrderAfterTheHandler) {
    PollLoop loop;
    std::vector<std::string> seen;
    loop.PostMessage(1, 10, -1);
    const bool quit = loop.RunUntil(Later(), [&](uint32_t message, uintptr_t w, intptr_t l) {
        seen.push_back("begin " + std::to_string(message));
        if (message == 1) {
            EXPECT_EQ(w, 10u);
            EXPECT_EQ(l, -1);
            loop.PostMessage(2, 0, 0);
            loop.PostMessage(3, 0, 0);
        }
        if (message == 3) {
            loop.Quit();
        }
        seen.push_back("end " + std::to_string(message));
    });
    EXPECT_TRUE(quit);
    const std::vector<std::string> expected = {"begin 1", "end 1",   "begin 2",
                                               "end 2",   "begin 3", "end 3"};
    EXPECT_EQ(seen, expected);
}

TEST(PollLoopTest, OneReadinessMessagePerWaitingDatagram) {
    PollLoop loop;
    UdpPeer receiver;
    UdpPeer sender;
    for (uint8_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(sender.SendTo(receiver.Port(), {i}));
    }
    // The three datagrams are sent before the watch begins, so readiness has to be reported for
    // data that was already there.
    ASSERT_TRUE(loop.WatchSocket(receiver.fd, 1125));
    std::vector<int> read;
    const bool quit = loop.RunUntil(Later(), [&](uint32_t message, uintptr_t w, intptr_t) {
        if (message == 1125) {
            EXPECT_EQ(static_cast<int>(w), receiver.fd);
            // A message without a datagram behind it shows up as -1 here.
            read.push_back(receiver.TakeByte());
            if (read.size() == 3) {
                // Quitting through a posted message lets a surplus readiness message that is
                // already queued come first, where it would add a -1 to the list.
                loop.PostMessage(7, 0, 0);
            }
        } else if (message == 7) {
            loop.Quit();
        }
    });
    EXPECT_TRUE(quit);
    EXPECT_EQ(read, std::vector<int>({1, 2, 3}));
}

TEST(PollLoopTest, UnwatchedSocketSendsNoMore) {
    PollLoop loop;
    UdpPeer receiver;
    UdpPeer sender;
    ASSERT_TRUE(sender.SendTo(receiver.Port(), {1}));
    ASSERT_TRUE(sender.SendTo(receiver.Port(), {2}));
    ASSERT_TRUE(loop.WatchSocket(receiver.fd, 1125));
    int readiness = 0;
    loop.RunUntil(Later(), [&](uint32_t message, uintptr_t, intptr_t) {
        if (message == 1125) {
            ++readiness;
            receiver.TakeByte();
            // The second datagram is still unread here, so a watch that stayed on would have
            // something to report and the count could pass 1.
            loop.UnwatchSocket(receiver.fd);
            loop.PostMessage(7, 0, 0);
        } else if (message == 7) {
            loop.Quit();
        }
    });
    EXPECT_EQ(readiness, 1);
}

TEST(PollLoopTest, PostFromAnotherThreadWakesAWaitingLoop) {
    PollLoop loop;
    std::thread poster([&] {
        // The pause lets the main thread get into its wait first; a message queued before RunUntil
        // starts would not test the waking.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loop.PostMessage(42, 0, 0);
    });
    uint32_t got = 0;
    const bool quit = loop.RunUntil(Later(), [&](uint32_t message, uintptr_t, intptr_t) {
        got = message;
        loop.Quit();
    });
    // The thread uses the loop by reference and must end before it goes away; destroying a
    // std::thread that is still joinable also ends the program.
    poster.join();
    EXPECT_TRUE(quit);
    EXPECT_EQ(got, 42u);
}

TEST(PollLoopTest, QuitFromAnotherThreadWakesAWaitingLoop) {
    PollLoop loop;
    std::thread quitter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        loop.Quit();
    });
    EXPECT_TRUE(loop.RunUntil(Later(), [](uint32_t, uintptr_t, intptr_t) {}));
    quitter.join();
}

TEST(PollLoopTest, QuitStopsDeliveryAndKeepsTheRestQueued) {
    PollLoop loop;
    loop.PostMessage(1, 0, 0);
    loop.PostMessage(2, 0, 0);
    std::vector<uint32_t> seen;
    auto handler = [&](uint32_t message, uintptr_t, intptr_t) {
        seen.push_back(message);
        loop.Quit();
    };
    // Each run handles one message and quits. The second run delivers message 2, which shows that
    // the earlier Quit does not carry over and that the queued message was kept.
    EXPECT_TRUE(loop.RunUntil(Later(), handler));
    EXPECT_EQ(seen, std::vector<uint32_t>({1}));
    EXPECT_TRUE(loop.RunUntil(Later(), handler));
    EXPECT_EQ(seen, std::vector<uint32_t>({1, 2}));
}

TEST(PollLoopTest, DeadlineEndsAnIdleRun) {
    PollLoop loop;
    EXPECT_FALSE(loop.RunUntil(PollLoop::Clock::now() + std::chrono::milliseconds(20),
                               [](uint32_t, uintptr_t, intptr_t) {}));
}

TEST(PollLoopTest, RefusesAnInvalidSocket) {
    PollLoop loop;
    EXPECT_FALSE(loop.WatchSocket(-1, 1125));
}

}  // namespace
