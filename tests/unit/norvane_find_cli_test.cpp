// norvane-find as scripts run it: messages and exit statuses of a table of
// invocations. Everything runs inside a private network namespace made here
// (a veth pair on 10.77.0.0/24), so no search leaves this machine; cases that
// need a network without interfaces get a fresh namespace of their own.
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the finder with `args`; with `fresh`, in a new network namespace that
// has nothing but a loopback that is down.
Outcome RunFinder(const std::vector<std::string>& args, bool fresh) {
    char outPath[] = "/tmp/norvane-find-out-XXXXXX";
    char errPath[] = "/tmp/norvane-find-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    std::vector<std::string> argv = {NORVANE_FIND_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    Outcome outcome;
    const pid_t pid = fork();
    if (pid == 0) {
        if ((fresh && unshare(CLONE_NEWNET) != 0) || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
            _exit(125);
        }
        execv(pointers[0], pointers.data());
        _exit(126);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    }
    close(outFd);
    close(errFd);
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    unlink(outPath);
    unlink(errPath);
    return outcome;
}

class NorvaneFindCli : public testing::Test {
protected:
    static void SetUpTestSuite() {
        entered = unshare(CLONE_NEWNET) == 0 &&
                  std::system(
                      "ip link set lo up && ip link add nf0 type veth peer name nf1 && "
                      "ip addr add 10.77.0.1/24 dev nf0 && ip link set nf0 up && "
                      "ip link set nf1 up") == 0;
    }
    void SetUp() override {
        if (!entered) {
            GTEST_SKIP() << "needs a private network namespace (root, or a user namespace)";
        }
    }
    static bool entered;
};

bool NorvaneFindCli::entered = false;

TEST_F(NorvaneFindCli, InvocationsSayWhatWentWrongWithTheirExitStatus) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;  // in standard error, or in standard output for status 0
        bool fresh = false;
    } cases[] = {
        // Bad values, with their limits.
        {{"--seconds", "1e9"},
         2,
         "--seconds needs a number of seconds more than 0 and at most "
         "86400, not \"1e9\""},
        {{"--seconds", "0x1"}, 2, "at most 86400, not \"0x1\""},
        {{"--seconds", std::string(100000, '9')}, 2, "999…\" (100000 bytes)\nnorvane-find --help"},
        {{"--watch", "--interval", "0"}, 2, "--interval needs a number of seconds from 1 to 86400"},
        {{"--free-address", "10.77.0.0/24", "--attempts", "0"}, 2, "from 1 to 1000000, not \"0\""},
        {{"--free-address", "10.77.0.1/255.0.255.0"}, 2, "with a contiguous mask"},
        {{"--set-address", "00:90:fe:0a:1b", "10.77.0.9/24"}, 2, "not \"00:90:fe:0a:1b\""},
        // Conflicting modes and forms.
        {{"--free-address", "10.77.0.0/24", "--check-address", "10.77.0.9/24"},
         2,
         "give one of --free-address, --check-address and --set-address"},
        {{"--json", "--csv"}, 2, "give one of --json and --csv"},
        {{"--check-address", "10.77.0.9/24", "--json"}, 2, "prints one line"},
        // Unknown flags.
        {{"--verbose"}, 2, "unknown option --verbose\nnorvane-find --help says more."},
        {{"-v"}, 2, "unknown option -v"},
        {{"--version", "--json"}, 2, "--version goes alone"},
        // Networks this computer does not have, and addresses of no host.
        {{"--free-address", "192.168.50.20/24"}, 1, "no local interface on 192.168.50.0/24\n"},
        {{"--check-address", "192.168.50.20/24"}, 1, "no local interface on 192.168.50.0/24\n"},
        {{"--check-address", "10.77.0.0/24"},
         1,
         "10.77.0.0 is the address of the network 10.77.0.0/24 itself, not of a host"},
        {{"--check-address", "10.77.0.255/255.255.255.0"},
         1,
         "10.77.0.255 is the broadcast address of 10.77.0.0/24, not of a host"},
        // No interface to broadcast by.
        {{"--seconds", "0.2"},
         1,
         "cannot send the search request: network is unreachable (10051)",
         true},
        // Nothing is sent for an address on no local network.
        {{"--set-address", "00:90:fe:0a:1b:2c", "10.77.0.9/24"},
         1,
         "no local interface on 10.77.0.0/24",
         true},
        // What works: help, and an empty search on the private network.
        {{"-h"}, 0, "Exit status:\n  0  done"},
        {{"--help"}, 0, "  -h, --help   print this text"},
        {{"--version"}, 0, "norvane-find "},
        {{"--json", "--seconds", "0.2"}, 0, "{\"devices\":[]}\n"},
        // A file for a spreadsheet starts with the byte order mark.
        {{"--csv", "--seconds", "0.2"}, 0, "\xEF\xBB\xBFサーバーアプライアンス名,IPアドレス-1,"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunFinder(c.args, c.fresh);
        const std::string shown =
            c.args[0] + (c.args.size() > 1 ? " " + c.args[1].substr(0, 20) : "");
        EXPECT_EQ(outcome.status, c.status) << shown << "\n" << outcome.err;
        const std::string& text = c.status == 0 ? outcome.out : outcome.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << shown << ": " << text;
        if (c.status != 0) {
            EXPECT_EQ(outcome.out, "") << shown;
            EXPECT_EQ(outcome.err.rfind("norvane-find: ", 0), 0u) << shown << ": " << outcome.err;
            EXPECT_LT(outcome.err.size(), 300u) << shown;
        }
    }
}

}  // namespace
