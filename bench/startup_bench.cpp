// Start-up of the window against a bare Qt dialog (startup_baseline): each
// program is started in turn on one Xvfb display, all in one network
// namespace of the benchmark's own, with the screenshot hook at delay 0, so
// that it saves a picture of its first shown frame and closes. Measured per
// run: the time from the start of the process to its first frame (the hook
// creates the picture's file just after the frame is shown, before it takes
// the picture), the whole process's time, and its peak memory. Prints the
// medians, the median of the pairwise ratios and the goals (at most 1.3 times
// the bare dialog in time and in memory).
//
//   startup_bench [--runs N]     (default 21 pairs after 2 warm-up pairs)
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRunTimeoutMs = 30000;
constexpr double kGoal = 1.3;

struct Run {
    double frameMs = 0;  // start to the first frame shown
    double wholeMs = 0;  // start to exit
    long peakKb = 0;     // largest resident set
};

struct Program {
    const char* name;
    std::string path;
    std::vector<Run> runs;
    int width = 0;
    int height = 0;
};

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "startup_bench: %s\n", what.c_str());
    std::exit(1);
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Width and height of a PNG file from its header.
std::pair<int, int> PngSize(const fs::path& path) {
    unsigned char header[24] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {be32(16), be32(20)};
}

// Xvfb on a free display; returns its pid and the display number.
std::pair<pid_t, int> StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        Die("pipe");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: a server that resets as its last client leaves refuses
        // the next one for a moment.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The number and its newline come in two writes; closing the pipe
    // between them makes Xvfb fail.
    std::string text;
    while (text.find('\n') == std::string::npos) {
        char part[16];
        pollfd ready{fds[0], POLLIN, 0};
        const ssize_t n =
            poll(&ready, 1, 20000) == 1 ? read(fds[0], part, sizeof part) : ssize_t{-1};
        if (n <= 0) {
            Die("Xvfb did not start (apt-get install xvfb)");
        }
        text.append(part, static_cast<size_t>(n));
    }
    close(fds[0]);
    const int display = std::atoi(text.c_str());
    return {pid, display};
}

// Waits until the picture is written; `created` is when its file appeared.
// False on time-out.
bool WaitForPicture(int inotifyFd, const std::string& name, Clock::time_point deadline,
                    Clock::time_point& created) {
    alignas(inotify_event) char buffer[4096];
    bool seen = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd event{inotifyFd, POLLIN, 0};
        if (left <= 0 || poll(&event, 1, static_cast<int>(left)) != 1) {
            return false;
        }
        const ssize_t n = read(inotifyFd, buffer, sizeof buffer);
        const auto now = Clock::now();
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && name == e->name) {
                if (!seen) {
                    created = now;
                    seen = true;
                }
                if (e->mask & IN_CLOSE_WRITE) {
                    return true;
                }
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

std::optional<Run> RunOnce(const Program& program, int inotifyFd, const fs::path& picture) {
    fs::remove(picture);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Clock::time_point frame;
    const bool saved = WaitForPicture(inotifyFd, picture.filename().string(),
                                      start + std::chrono::milliseconds(kRunTimeoutMs), frame);
    if (!saved) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = Clock::now();
    if (!saved || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s showed no frame or failed (status %d)\n",
                     program.name, status);
        return std::nullopt;
    }
    auto ms = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    return Run{ms(frame), ms(end), usage.ru_maxrss};
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename F>
std::vector<double> Figures(const Program& p, F figure) {
    std::vector<double> values;
    for (const Run& run : p.runs) {
        values.push_back(figure(run));
    }
    return values;
}

template <typename F>
double MedianRatio(const Program& a, const Program& b, F figure) {
    std::vector<double> ratios;
    for (size_t i = 0; i < a.runs.size(); ++i) {
        ratios.push_back(figure(a.runs[i]) / figure(b.runs[i]));
    }
    return Median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 21;
    constexpr int kWarmUp = 2;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
            return 2;
        }
    }

    // The window searches the network at start: every process started here
    // runs in a network namespace of its own, never on this machine's network.
    if (unshare(CLONE_NEWNET) != 0) {
        Die("needs root: runs in a network namespace of its own");
    }

    // A desktop of its own: a default web handler (so that the browser check
    // passes without a question), a profile and a runtime folder.
    char pattern[] = "/tmp/norvane-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        Die("mkdtemp");
    }
    const fs::path root = pattern;
    for (const char* sub : {"config", "data/applications", "runtime"}) {
        fs::create_directories(root / sub);
    }
    chmod((root / "runtime").c_str(), 0700);
    WriteText(root / "data/applications/web.desktop",
              "[Desktop Entry]\nType=Application\nName=Web\nExec=/bin/true %u\n");
    WriteText(root / "config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=web.desktop\n"
              "x-scheme-handler/https=web.desktop\n");
    const fs::path picture = root / "frame.png";

    const auto [xvfb, display] = StartXvfb();
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("NORVANE_SCREENSHOT", picture.c_str(), 1);
    setenv("NORVANE_SCREENSHOT_DELAY_MS", "0", 1);
    // Without a session bus, the bus library would start one for each process.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 0);

    const int inotifyFd = inotify_init1(IN_CLOEXEC);
    if (inotifyFd < 0 ||
        inotify_add_watch(inotifyFd, root.c_str(), IN_CREATE | IN_CLOSE_WRITE) < 0) {
        Die("inotify");
    }

    Program window{"norvane", NORVANE_EXECUTABLE, {}};
    Program bare{"bare dialog", BASELINE_EXECUTABLE, {}};
    bool failed = false;
    for (int i = 0; i < kWarmUp + runs && !failed; ++i) {
        // A B, B A, ...: neither always follows the other.
        const std::array<Program*, 2> order =
            i % 2 == 0 ? std::array{&window, &bare} : std::array{&bare, &window};
        for (Program* p : order) {
            const std::optional<Run> run = RunOnce(*p, inotifyFd, picture);
            if (!run) {
                failed = true;
                break;
            }
            if (i >= kWarmUp) {
                p->runs.push_back(*run);
            }
            std::tie(p->width, p->height) = PngSize(picture);
        }
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    fs::remove_all(root);
    if (failed) {
        return 1;
    }

    std::printf("start-up, %d pairs after %d warm-up pairs, one Xvfb display (medians)\n", runs,
                kWarmUp);
    std::printf("%-12s %9s %9s %9s %9s\n", "", "frame ms", "exit ms", "peak MiB", "window");
    for (const Program* p : {&window, &bare}) {
        std::printf("%-12s %9.1f %9.1f %9.1f %4dx%d\n", p->name,
                    Median(Figures(*p, [](const Run& r) { return r.frameMs; })),
                    Median(Figures(*p, [](const Run& r) { return r.wholeMs; })),
                    Median(Figures(*p, [](const Run& r) { return r.peakKb / 1024.0; })), p->width,
                    p->height);
    }
    const double frame = MedianRatio(window, bare, [](const Run& r) { return r.frameMs; });
    const double whole = MedianRatio(window, bare, [](const Run& r) { return r.wholeMs; });
    const double memory =
        MedianRatio(window, bare, [](const Run& r) { return static_cast<double>(r.peakKb); });
    std::printf("ratio        %9.2f %9.2f %9.2f   (pairwise medians)\n", frame, whole, memory);
    std::printf("goal: frame ratio <= %.1f: %s; peak memory ratio <= %.1f: %s\n", kGoal,
                frame <= kGoal ? "met" : "NOT met", kGoal, memory <= kGoal ? "met" : "NOT met");
    return 0;
}
