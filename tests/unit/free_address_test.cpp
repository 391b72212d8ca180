#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "address/free_address_cli.h"
#include "address/search_ip_thread.h"
#include "free_address_prober.h"
#include "platform/message_target.h"
#include "res/string_table.h"

namespace norvane::address {
namespace {

using testing::ScriptedProber;
using Answer = ScriptedProber::Answer;

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// One posted notification: the progress code from wParam and the address, or 0, from lParam. The
// defaulted comparison lets whole message sequences be checked with a single EXPECT_EQ.
struct Message {
    uintptr_t code;
    uint32_t value;
    bool operator==(const Message&) const = default;
};

// Stands in for the window that receives progress. The worker thread posts while the test thread
// may be reading, so the list is only touched under the mutex.
class RecordingTarget : public platform::MessageTarget {
public:
    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        std::lock_guard lock(mutex);
        EXPECT_EQ(message, 1124u);
        messages.push_back({wParam, static_cast<uint32_t>(lParam)});
        return true;
    }
    bool WatchSocket(int, uint32_t) override { return false; }
    void UnwatchSocket(int) override {}

    // Returns a copy made under the lock, so a caller can iterate over it while the worker goes on
    // posting.
    std::vector<Message> Messages() {
        std::lock_guard lock(mutex);
        return messages;
    }
    // The candidates whose probing began.
    std::vector<uint32_t> Probed() {
        std::vector<uint32_t> probed;
        // Messages() takes the mutex itself. It is not recursive, so this method must not hold it
        // around the call.
        for (const Message& m : Messages()) {
            if (m.code == kProgressProbing) {
                probed.push_back(m.value);
            }
        }
        return probed;
    }

private:
    std::mutex mutex;
    std::vector<Message> messages;
};

// Bundles what one worker needs. The parameters point at the target inside this same object, so
// the object has to stay in place and outlive the worker's posts.
struct Search {
    std::shared_ptr<ScriptedProber> prober = std::make_shared<ScriptedProber>();
    RecordingTarget target;
    SearchParams params;

    // The parameters stay open to change until the worker is constructed from them. Tests that
    // count candidates pass one attempt, so that calls and announced candidates match one to one.
    Search(int mode, uint32_t address, uint32_t mask, int attempts = 3) {
        params.notifyWindow = &target;
        params.mode = mode;
        params.address = address;
        params.subnetMask = mask;
        params.attempts = attempts;
    }

    // Runs the worker on its thread to its end.
    void Run() {
        const auto worker = std::make_shared<CSearchIpThread>(params, prober);
        ASSERT_TRUE(worker->CreateThread());
        ASSERT_TRUE(worker->WaitAndRelease(kWorkerWait));
    }
};

// The expected order comes from passes with a halving step: a pass starts at the step and advances
// by one less. Step 128 gives 128, as 255 is the broadcast address; step 64 gives 64, 127, 190 and
// 253; step 32 gives 32, 63, 94 and so on. A host can therefore turn up in several passes.
TEST(FreeAddressSearchTest, CandidateOrderCoarseToFine) {
    Search search(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), 1);
    search.Run();
    const std::vector<uint32_t> probed = search.target.Probed();
    const std::vector<uint32_t> head = {
        Ip(192, 168, 1, 128), Ip(192, 168, 1, 64),  Ip(192, 168, 1, 127), Ip(192, 168, 1, 190),
        Ip(192, 168, 1, 253), Ip(192, 168, 1, 32),  Ip(192, 168, 1, 63),  Ip(192, 168, 1, 94),
        Ip(192, 168, 1, 125), Ip(192, 168, 1, 156), Ip(192, 168, 1, 187), Ip(192, 168, 1, 218),
        Ip(192, 168, 1, 249), Ip(192, 168, 1, 16),  Ip(192, 168, 1, 31),  Ip(192, 168, 1, 46)};
    // Guards the iterator arithmetic below and keeps the 16 leading entries apart from the 253 of
    // the last pass.
    ASSERT_GT(probed.size(), head.size() + 253);
    EXPECT_EQ(std::vector<uint32_t>(probed.begin(), probed.begin() + 16), head);
    std::vector<uint32_t> lastPass;
    // With step 2 the advance is 1, so the last pass covers hosts 2 to 254. The searching address
    // itself, host 20, is among them; host 1 is not.
    for (uint32_t host = 2; host <= 254; ++host) {
        lastPass.push_back(Ip(192, 168, 1, host));
    }
    EXPECT_EQ(std::vector<uint32_t>(probed.end() - 253, probed.end()), lastPass);
    // Every candidate is probed as announced, in network order on the wire.
    EXPECT_EQ(search.prober->Calls(), probed);
    const std::vector<Message> messages = search.target.Messages();
    EXPECT_EQ(messages.front(), (Message{kProgressStarted, 0}));
    EXPECT_EQ(messages.back(), (Message{kProgressFinished, 0}));
}

TEST(FreeAddressSearchTest, CandidatesOfSmallAndLargeNetworks) {
    const struct {
        const char* name;
        uint32_t address, mask;
        std::vector<uint32_t> head;  // the first candidates, or all of them
        // True when head is the complete list, so that a surplus candidate fails the case;
        // otherwise only the beginning is compared.
        bool all;
    } cases[] = {
        {"/30", Ip(10, 0, 0, 1), Ip(255, 255, 255, 252), {Ip(10, 0, 0, 2)}, true},
        {"/29",
         Ip(10, 0, 0, 9),
         Ip(255, 255, 255, 248),
         {Ip(10, 0, 0, 12), Ip(10, 0, 0, 10), Ip(10, 0, 0, 11), Ip(10, 0, 0, 12), Ip(10, 0, 0, 13),
          Ip(10, 0, 0, 14)},
         true},
        {"/31", Ip(10, 0, 0, 1), Ip(255, 255, 255, 254), {}, true},
        {"/32", Ip(10, 0, 0, 1), Ip(255, 255, 255, 255), {}, true},
        // 10.0.2.0, 10.0.1.0 and 10.0.1.255 are skipped.
        {"/22",
         Ip(10, 0, 1, 7),
         Ip(255, 255, 252, 0),
         {Ip(10, 0, 2, 254), Ip(10, 0, 3, 253), Ip(10, 0, 0, 128), Ip(10, 0, 1, 126)},
         false},
        // The top of the address space: no candidate wraps around to 0.x.
        {"top /24",
         Ip(255, 255, 255, 7),
         Ip(255, 255, 255, 0),
         {Ip(255, 255, 255, 128), Ip(255, 255, 255, 64)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Search search(1, c.address, c.mask, 1);
        search.Run();
        const std::vector<uint32_t> probed = search.target.Probed();
        if (c.all) {
            EXPECT_EQ(probed, c.head);
        } else {
            ASSERT_GE(probed.size(), c.head.size());
            EXPECT_EQ(std::vector<uint32_t>(probed.begin(), probed.begin() + c.head.size()),
                      c.head);
        }
        const uint32_t network = c.address & c.mask;
        for (uint32_t candidate : probed) {
            EXPECT_EQ(candidate & c.mask, network) << candidate;
            // The first host after the network address is excluded too, as passes start no lower
            // than offset 2. That is why the /30 has the single candidate 10.0.0.2.
            EXPECT_GT(candidate, network + 1) << candidate;
            EXPECT_LT(candidate, network | ~c.mask) << candidate;
            EXPECT_NE(candidate & 0xFF, 0u) << candidate;
            EXPECT_NE(candidate & 0xFF, 255u) << candidate;
        }
    }
}

// A /31 or /32 holds no address strictly between the first host and the broadcast address. The
// search must still post its start and finish, so that a listener sees it end.
TEST(FreeAddressSearchTest, NoCandidateEndsWithoutResult) {
    for (uint32_t mask : {Ip(255, 255, 255, 254), Ip(255, 255, 255, 255)}) {
        Search search(1, Ip(192, 168, 1, 20), mask);
        search.Run();
        EXPECT_TRUE(search.prober->Calls().empty());
        EXPECT_EQ(search.target.Messages(),
                  (std::vector<Message>{{kProgressStarted, 0}, {kProgressFinished, 0}}));
    }
}

// A /20 contains sixteen blocks of 256 addresses, so octets 0 and 255 also occur in its middle,
// where they are neither the network nor the broadcast address. They are skipped there as well.
TEST(FreeAddressSearchTest, LargerNetworkSkipsZeroAndBroadcastOctets) {
    Search search(1, Ip(10, 20, 0, 1), Ip(255, 255, 240, 0), 1);
    search.Run();
    const std::vector<uint32_t> probed = search.target.Probed();
    ASSERT_FALSE(probed.empty());
    for (uint32_t candidate : probed) {
        ASSERT_NE(candidate & 0xFF, 0u);
        ASSERT_NE(candidate & 0xFF, 255u);
    }
    // The last pass visits every other host of the network.
    EXPECT_EQ(probed.back(), Ip(10, 20, 15, 254));
}

// Three attempts are allowed, yet a single time-out settles the matter: one call is made and no
// further candidate is announced.
TEST(FreeAddressSearchTest, FirstTimeOutIsTheResult) {
    Search search(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0));
    search.params.timeoutMs = 1234;
    search.prober->script[Ip(192, 168, 1, 128)] = {ScriptedProber::kTimeout};
    search.Run();
    EXPECT_EQ(search.target.Messages(),
              (std::vector<Message>{{kProgressStarted, 0},
                                    {kProgressProbing, Ip(192, 168, 1, 128)},
                                    {kProgressFree, Ip(192, 168, 1, 128)},
                                    {kProgressFinished, 0}}));
    EXPECT_EQ(search.prober->Timeouts(), std::vector<uint32_t>{1234});
}

// An unreachable report counts like a reply: it uses up an attempt without making the address
// free. Host 128 takes all three attempts, then host 64 becomes free on its third.
TEST(FreeAddressSearchTest, AnswersAndUnreachablesAreNotFree) {
    Search search(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0));
    search.prober->script[Ip(192, 168, 1, 128)] = {ScriptedProber::kUnreachable};
    search.prober->script[Ip(192, 168, 1, 64)] = {ScriptedProber::kReply, ScriptedProber::kReply,
                                                  ScriptedProber::kTimeout};
    search.Run();
    EXPECT_EQ(
        search.prober->Calls(),
        (std::vector<uint32_t>{Ip(192, 168, 1, 128), Ip(192, 168, 1, 128), Ip(192, 168, 1, 128),
                               Ip(192, 168, 1, 64), Ip(192, 168, 1, 64), Ip(192, 168, 1, 64)}));
    const std::vector<Message> messages = search.target.Messages();
    // Start, two announcements, the free address and the finish make five. A candidate is
    // announced once, not once per attempt, which puts the result at index 3.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[3], (Message{kProgressFree, Ip(192, 168, 1, 64)}));
}

// Mode 2 applies the same attempt rule to just the given address. Attempts end at the first
// time-out, so the number of probes equals the position of that time-out, or three if there is
// none.
TEST(CheckAddressTest, Outcomes) {
    const struct {
        const char* name;
        std::vector<Answer> answers;
        size_t probes;
        bool free;
    } cases[] = {
        {"answers three times", {ScriptedProber::kReply}, 3, false},
        {"first times out", {ScriptedProber::kTimeout}, 1, true},
        {"second times out", {ScriptedProber::kReply, ScriptedProber::kTimeout}, 2, true},
        {"unreachable", {ScriptedProber::kUnreachable}, 3, false},
        {"unreachable then time-out",
         {ScriptedProber::kUnreachable, ScriptedProber::kUnreachable, ScriptedProber::kTimeout},
         3,
         true},
    };
    const uint32_t address = Ip(192, 168, 1, 77);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Search search(2, address, Ip(255, 255, 255, 0));
        search.prober->script[address] = c.answers;
        search.Run();
        // The parentheses select the count-and-value constructor: c.probes copies of the address.
        // Braces would make a two-element list.
        EXPECT_EQ(search.prober->Calls(), std::vector<uint32_t>(c.probes, address));
        std::vector<Message> expected = {{kProgressStarted, 0}, {kProgressProbing, address}};
        if (c.free) {
            expected.push_back({kProgressFree, address});
        }
        expected.push_back({kProgressFinished, 0});
        EXPECT_EQ(search.target.Messages(), expected);
    }
}

// A denied probe ends the whole run after one call, without using the remaining attempts or
// candidates, because it says nothing about the address. The denial is posted with value 0, and
// the finish still follows.
TEST(FreeAddressSearchTest, ProbeDeniedStopsWithoutResult) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Search search(mode, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0));
        search.prober->fallback = ScriptedProber::kDenied;
        search.Run();
        EXPECT_EQ(search.prober->Calls().size(), 1u);
        const uint32_t first = mode == 1 ? Ip(192, 168, 1, 128) : Ip(192, 168, 1, 20);
        EXPECT_EQ(search.target.Messages(), (std::vector<Message>{{kProgressStarted, 0},
                                                                  {kProgressProbing, first},
                                                                  {kProgressProbeDenied, 0},
                                                                  {kProgressFinished, 0}}));
    }
}

// Both causes look the same to a listener: a start directly followed by a finish, with no error
// code between them.
TEST(FreeAddressSearchTest, NothingProbedWhenSocketsDidNotStartOrModeIsUnknown) {
    const struct {
        int mode;
        bool started;
    } cases[] = {{1, false}, {2, false}, {0, true}, {3, true}};
    for (const auto& c : cases) {
        Search search(c.mode, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0));
        search.prober->started = c.started;
        search.Run();
        EXPECT_TRUE(search.prober->Calls().empty());
        EXPECT_EQ(search.target.Messages(),
                  (std::vector<Message>{{kProgressStarted, 0}, {kProgressFinished, 0}}));
    }
}

// Stop is called from inside the first probe, on the worker's own thread. The second scripted
// answer is a time-out, so a worker that carried on would report a free address and fail the test.
// Unlike a normal end, a stopped run does not post the finish either.
TEST(FreeAddressSearchTest, StopEndsBetweenRequestsAndPostsNothingMore) {
    Search search(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0));
    std::shared_ptr<CSearchIpThread> worker;
    size_t messagesAtStop = 0;
    search.prober->script[Ip(192, 168, 1, 128)] = {ScriptedProber::kReply,
                                                   ScriptedProber::kTimeout};
    // Captures by reference because worker is still empty here; it is assigned below, before the
    // thread that runs this callback is created.
    search.prober->onCall = [&](int call) {
        if (call == 0) {
            worker->Stop();
            messagesAtStop = search.target.Messages().size();
        }
    };
    worker = std::make_shared<CSearchIpThread>(search.params, search.prober);
    ASSERT_TRUE(worker->CreateThread());
    ASSERT_TRUE(worker->WaitAndRelease(kWorkerWait));
    EXPECT_EQ(search.prober->Calls().size(), 1u);
    // The callback wrote messagesAtStop on the worker thread. Reading it here relies on the
    // successful wait above.
    EXPECT_EQ(search.target.Messages().size(), messagesAtStop);
    EXPECT_EQ(worker->running, 0);
}

// Holds the worker inside a probe while its only outside owner lets go. The object must survive
// until the thread is done, and must then be destroyed.
TEST(FreeAddressSearchTest, WorkerOutlivingItsOwnerKeepsItselfAlive) {
    std::mutex mutex;
    std::condition_variable signal;
    bool inProbe = false;
    bool release = false;
    Search search(2, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0));
    search.prober->onCall = [&](int) {
        std::unique_lock lock(mutex);
        inProbe = true;
        signal.notify_all();
        // The predicate covers spurious wake-ups and a release that was set before this wait
        // began.
        signal.wait(lock, [&] { return release; });
    };
    std::weak_ptr<CSearchIpThread> alive;
    {
        auto worker = std::make_shared<CSearchIpThread>(search.params, search.prober);
        alive = worker;
        ASSERT_TRUE(worker->CreateThread());
        {
            std::unique_lock lock(mutex);
            // Waits until the probe has really begun, so that Stop and the zero-length wait below
            // meet a busy worker.
            signal.wait(lock, [&] { return inProbe; });
        }
        worker->Stop();
        EXPECT_FALSE(worker->WaitAndRelease(std::chrono::milliseconds(0)));
    }
    // The local shared pointer is gone by now, so a live object proves that the running thread
    // holds a reference of its own.
    EXPECT_FALSE(alive.expired());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    signal.notify_all();
    // Also keeps this function from returning early: the callback uses the mutex, signal and flags
    // declared above, and the worker's parameters point into search.
    while (!alive.expired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(search.prober->Calls().size(), 1u);
}

TEST(ParseAddressAndMaskTest, Texts) {
    const struct {
        const char* text;
        bool ok;
        uint32_t address, mask;
    } cases[] = {
        {"10.1.2.3/255.255.255.0", true, Ip(10, 1, 2, 3), Ip(255, 255, 255, 0)},
        {"10.1.2.3/24", true, Ip(10, 1, 2, 3), Ip(255, 255, 255, 0)},
        {"192.168.1.20/30", true, Ip(192, 168, 1, 20), Ip(255, 255, 255, 252)},
        {"192.168.1.20/32", true, Ip(192, 168, 1, 20), 0xFFFFFFFF},
        {"172.16.5.4/1", true, Ip(172, 16, 5, 4), 0x80000000},
        {"10.1.2.3/255.255.255.128", true, Ip(10, 1, 2, 3), Ip(255, 255, 255, 128)},
        // A gap in the mask would put addresses outside the network in it.
        {"10.1.2.3/255.0.255.0", false, 0, 0},
        {"10.77.0.1/255.255.255.1", false, 0, 0},
        // Read as written; the refusals say why they cannot be used.
        {"10.1.2.3/0", true, Ip(10, 1, 2, 3), 0},
        {"10.1.2.3/0.0.0.0", true, Ip(10, 1, 2, 3), 0},
        {"0.0.0.0/24", true, 0, Ip(255, 255, 255, 0)},
        {"10.1.2.3/33", false, 0, 0},
        {"10.1.2.3", false, 0, 0},
        {"10.1.2.3/", false, 0, 0},
        {"10.1.2/24", false, 0, 0},
        {"10.1.2.3.4/24", false, 0, 0},
        {"10.1.2.256/24", false, 0, 0},
        {"10.1.2.-3/24", false, 0, 0},
        {"10.1.2.3/24x", false, 0, 0},
        {" 10.1.2.3/24", false, 0, 0},
        {"10.1..3/24", false, 0, 0},
        {"10.1.2.3/255.255.255", false, 0, 0},
        {"host/24", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t address = 7;
        uint32_t mask = 7;
        EXPECT_EQ(ParseAddressAndMask(c.text, &address, &mask), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(address, c.address) << c.text;
            EXPECT_EQ(mask, c.mask) << c.text;
        } else {
            EXPECT_EQ(address, 7u) << c.text;
            EXPECT_EQ(mask, 7u) << c.text;
        }
    }
}

// The result of one command-line run. The status starts at -1 so that an unset one cannot pass for
// success.
struct Captured {
    int status = -1;
    std::string out;
    std::string progress;
};

// Everything written to a temporary file, which is closed.
std::string ReadBack(std::FILE* file) {
    std::string text;
    // The stream was last written to and stands at its end. Repositioning is required before
    // switching to reading.
    std::rewind(file);
    char chunk[256];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        // The chunk has no terminating zero, so the length that was read has to be passed along.
        text.append(chunk, n);
    }
    std::fclose(file);
    return text;
}

// Runs the command-line search with three attempts, keeping result and progress in separate
// streams. RunAddressSearch has to leave both files open, as ReadBack rewinds and closes them.
Captured RunCli(int mode, uint32_t address, uint32_t mask,
                const std::shared_ptr<ScriptedProber>& prober) {
    Captured captured;
    std::FILE* out = std::tmpfile();
    std::FILE* progress = std::tmpfile();
    captured.status = RunAddressSearch(mode, address, mask, 3, 2000, out, progress, prober);
    captured.out = ReadBack(out);
    captured.progress = ReadBack(progress);
    return captured;
}

// Host 128 has no script and is not free, so the search moves on to 64. Progress gets one line per
// candidate, while the output stream carries only the result, with the mask in dotted form.
TEST(RunAddressSearchTest, PrintsCandidatesAndTheFreeAddress) {
    auto prober = std::make_shared<ScriptedProber>();
    prober->script[Ip(10, 1, 2, 64)] = {ScriptedProber::kTimeout};
    const Captured c = RunCli(1, Ip(10, 1, 2, 3), Ip(255, 255, 255, 0), prober);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.progress, "10.1.2.128\n10.1.2.64\n");
    EXPECT_EQ(c.out, "free 10.1.2.64/255.255.255.0\n");
}

// Finding nothing free is a valid outcome, so the status is still 0 and the output says none.
TEST(RunAddressSearchTest, CheckOfAnAddressInUsePrintsNone) {
    auto prober = std::make_shared<ScriptedProber>();
    const Captured c = RunCli(2, Ip(10, 1, 2, 3), Ip(255, 255, 255, 0), prober);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.progress, "10.1.2.3\n");
    EXPECT_EQ(c.out, "none\n");
    EXPECT_EQ(prober->Calls().size(), 3u);
}

// Unlike an address in use, a denied probe gives a nonzero status and leaves the output empty, so
// a script reading it cannot mistake the failure for a result.
TEST(RunAddressSearchTest, DeniedEchoRequestsFailWithAMessage) {
    auto prober = std::make_shared<ScriptedProber>();
    prober->fallback = ScriptedProber::kDenied;
    const Captured c = RunCli(1, Ip(10, 1, 2, 3), Ip(255, 255, 255, 0), prober);
    EXPECT_NE(c.status, 0);
    EXPECT_EQ(c.out, "");
    EXPECT_NE(c.progress.find(std::string(res::LoadString(200))), std::string::npos);
    // Searching for an empty string succeeds in every text, so the check above means something
    // only if the message has content.
    EXPECT_FALSE(res::LoadString(200).empty());
}

}  // namespace
}  // namespace norvane::address
