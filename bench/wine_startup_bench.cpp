// Start-up of Windows programs under Wine: each program is started in turn
// (A B, B A, ...) with NORVANE_FIRST_FRAME naming a file, which it creates
// once its first frame is on the screen, and then closes. Measured per run:
// the time from the start of the Wine process to that file and to its exit.
// Prints the medians and, for every program after the first, the median of
// its pairwise ratios to the first (the goal: at most 1.3 times the bare
// dialog). Runs on the display and in the Wine prefix it is given
// (scripts/wine-gui sets DISPLAY, WINEPREFIX and NORVANE_WINE).
//
//   wine_startup_bench [--runs N] NAME=PROGRAM.exe...   (the first is the baseline)
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRunTimeoutMs = 60000;
constexpr int kWarmUp = 1;
constexpr double kGoal = 1.3;

struct Run {
    double frameMs = 0;
    double exitMs = 0;
};

struct Program {
    std::string name;
    std::string path;
    std::vector<Run> runs;
};

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// When `name` was created in the watched folder; nothing on time-out.
std::optional<Clock::time_point> WaitForFile(int inotifyFd, const std::string& name,
                                             Clock::time_point deadline) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd event{inotifyFd, POLLIN, 0};
        if (left <= 0 || poll(&event, 1, static_cast<int>(left)) != 1) {
            return std::nullopt;
        }
        const ssize_t n = read(inotifyFd, buffer, sizeof buffer);
        const auto now = Clock::now();
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && name == e->name) {
                return now;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

std::optional<Run> RunOnce(const char* wine, const Program& program, int inotifyFd,
                           const fs::path& mark) {
    fs::remove(mark);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(wine, wine, program.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto frame = WaitForFile(inotifyFd, mark.filename().string(),
                                   start + std::chrono::milliseconds(kRunTimeoutMs));
    if (!frame) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    if (!frame || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "wine_startup_bench: %s showed no frame or failed (status %d)\n",
                     program.name.c_str(), status);
        return std::nullopt;
    }
    return Run{Ms(start, *frame), Ms(start, end)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (const size_t equals = argument.find('='); equals != std::string::npos) {
            programs.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}});
        } else {
            programs.clear();
            break;
        }
    }
    const char* wine = std::getenv("NORVANE_WINE");
    if (programs.empty() || wine == nullptr || std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr,
                     "usage: scripts/wine-gui wine_startup_bench [--runs N] NAME=PROGRAM.exe...\n");
        return 2;
    }

    char pattern[] = "/tmp/norvane-wine-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const fs::path folder = pattern;
    const fs::path mark = folder / "frame";
    // Wine's Z: drive is the Unix root.
    std::string windowsMark = "Z:" + mark.string();
    std::replace(windowsMark.begin(), windowsMark.end(), '/', '\\');
    setenv("NORVANE_FIRST_FRAME", windowsMark.c_str(), 1);
    const int inotifyFd = inotify_init1(IN_CLOEXEC);
    if (inotifyFd < 0 || inotify_add_watch(inotifyFd, folder.c_str(), IN_CREATE) < 0) {
        return 1;
    }

    bool failed = false;
    for (int i = 0; i < kWarmUp + runs && !failed; ++i) {
        std::vector<Program*> order;
        for (Program& p : programs) {
            order.push_back(&p);
        }
        if (i % 2 == 1) {
            std::reverse(order.begin(), order.end());
        }
        for (Program* p : order) {
            const std::optional<Run> run = RunOnce(wine, *p, inotifyFd, mark);
            if (!run) {
                failed = true;
                break;
            }
            if (i >= kWarmUp) {
                p->runs.push_back(*run);
            }
        }
    }
    fs::remove_all(folder);
    if (failed) {
        return 1;
    }

    std::printf("start-up under Wine, %d rounds after %d warm-up round (medians)\n", runs, kWarmUp);
    std::printf("%-14s %9s %9s %7s\n", "", "frame ms", "exit ms", "ratio");
    const Program& baseline = programs.front();
    for (const Program& p : programs) {
        std::vector<double> frames, exits, ratios;
        for (size_t r = 0; r < p.runs.size(); ++r) {
            frames.push_back(p.runs[r].frameMs);
            exits.push_back(p.runs[r].exitMs);
            ratios.push_back(p.runs[r].frameMs / baseline.runs[r].frameMs);
        }
        const double ratio = Median(ratios);
        std::printf("%-14s %9.1f %9.1f %7.2f%s\n", p.name.c_str(), Median(frames), Median(exits),
                    ratio,
                    &p == &baseline  ? "  (baseline)"
                    : ratio <= kGoal ? "  goal met (<= 1.3)"
                                     : "  goal NOT met (<= 1.3)");
    }
    return 0;
}
