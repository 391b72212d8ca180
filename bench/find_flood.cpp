// norvane-find under a flood of replies: one host answers the search with
// 100 000 made-up appliances, of which the client's table keeps 65 536, and
// the finder prints them all (or --watch reports them appeared). Prints the
// finder's peak memory for each output form against the bare finder (only the three real appliances
// answering) and the goal of 256 MiB; with the path of another build of the
// finder as its argument, that one's figures too. Needs root; builds its own
// lab.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/flood_host.h"
#include "tests/lab/lab_fixture.h"

namespace {

constexpr long kGoalKb = 256 * 1024;

struct FinderRun {
    long peakKb = -1;
    long listed = 0;  // rows (lines, or devices of the JSON) written
    int status = -1;
};

// Runs the finder with `args` in the namespace `netns`, its output read
// through a pipe (as `| tee` would) and counted, not kept; ended by SIGTERM
// after `stopAfterSeconds` when that is given (for --watch).
FinderRun RunFinder(const std::string& finder, const std::string& netns,
                    const std::vector<std::string>& args, const std::string& needle,
                    double stopAfterSeconds = 0) {
    FinderRun run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return run;
    }
    std::vector<std::string> argv = {finder};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int ns = open(("/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
        if (ns < 0 || setns(ns, CLONE_NEWNET) != 0 || dup2(pipeFds[1], 1) < 0) {
            _exit(125);
        }
        execv(pointers[0], pointers.data());
        _exit(126);
    }
    close(pipeFds[1]);
    std::thread stopper;
    if (pid > 0 && stopAfterSeconds > 0) {
        stopper = std::thread([pid, stopAfterSeconds] {
            std::this_thread::sleep_for(std::chrono::duration<double>(stopAfterSeconds));
            kill(pid, SIGTERM);
        });
    }
    // The needle counted across chunk boundaries.
    std::string carry;
    char chunk[65536];
    ssize_t n;
    while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0) {
        std::string text = carry + std::string(chunk, static_cast<size_t>(n));
        for (size_t at = text.find(needle); at != std::string::npos;
             at = text.find(needle, at + needle.size())) {
            ++run.listed;
        }
        carry = text.substr(text.size() - std::min(text.size(), needle.size() - 1));
    }
    close(pipeFds[0]);
    if (stopper.joinable()) {
        stopper.join();
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    return run;
}

struct Form {
    const char* name;
    std::vector<std::string> args;
    const char* needle;
    long titleLines;
    double stopAfterSeconds;
};

// The bare finder and each form under a flood; false when a run failed.
bool Measure(const norvane::lab::Lab& lab, const std::string& finder) {
    const std::string host = lab.Namespace("host");
    const Form forms[] = {
        {"table", {}, "\n", 1, 0},
        {"--json", {"--json"}, "{\"packetIdKind\"", 0, 0},
        {"--csv", {"--csv"}, "\r\n", 1, 0},
        // Two searches: the flood answers the first, and is remembered.
        {"--watch", {"--watch", "--interval", "3"}, "\"appeared\"", 0, 4.5},
    };
    std::printf(
        "%s, one search of 3 s (--watch: 4.5 s, two searches); peak resident memory of the "
        "process\n",
        finder.c_str());
    const FinderRun bare = RunFinder(finder, host, {"--json"}, "{\"packetIdKind\"");
    std::printf("bare (3 real appliances, no flood): %ld rows, peak %.1f MiB, exit %d\n",
                bare.listed, bare.peakKb / 1024.0, bare.status);
    bool ok = bare.status == 0;
    for (const Form& form : forms) {
        // One sender: it sends less than the finder reads, so the table
        // reaches its bound.
        norvane::bench::FloodingHost flooding(lab, 1);
        const FinderRun run =
            RunFinder(finder, host, form.args, form.needle, form.stopAfterSeconds);
        const norvane::bench::FloodReport flood = flooding.Finish();
        const long rows = run.listed - form.titleLines;
        std::printf(
            "%-7s flood of %d: %ld rows, peak %.1f MiB (%.2f kB a row over bare), %.1fx bare; "
            "goal under %ld MiB (%s), exit %d\n",
            form.name, flood.sent, rows, run.peakKb / 1024.0,
            rows > 0 ? static_cast<double>(run.peakKb - bare.peakKb) / static_cast<double>(rows)
                     : 0.0,
            bare.peakKb > 0 ? static_cast<double>(run.peakKb) / static_cast<double>(bare.peakKb)
                            : 0.0,
            kGoalKb / 1024, run.peakKb < kGoalKb ? "within" : "OVER", run.status);
        ok = ok && run.status == 0;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (!norvane::lab::IsRoot()) {
        std::puts("find_flood: needs root to build its lab; skipped");
        return 0;
    }
    const norvane::bench::FloodLab started = norvane::bench::StartFloodLab("find_flood");
    if (started.lab == nullptr) {
        return 1;
    }
    bool ok = Measure(*started.lab, norvane::lab::NorvaneFindPath());
    if (argc > 1) {
        ok = Measure(*started.lab, argv[1]) && ok;
    }
    return ok ? 0 : 1;
}
