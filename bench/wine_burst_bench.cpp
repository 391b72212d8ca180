// A burst of replies to Windows receivers under Wine: N appliances of each
// family, shared out over several simulator processes, answer one search.
// Each program is started as `PROGRAM.exe 2N` in the lab's host namespace,
// with a Wine prefix booted there and a display (a window receives too), and prints "received R
// last_ms T" (T from its first search packet, or the window's set-up before it, to its last reply);
// the rounds alternate the programs' order. Prints the medians, receive-buffer drops and, for every
// program after the first, the median ratio of T to the first's (the goal: at most 1.5 times the
// bare receiver, no reply lost that it kept). Needs root; builds its own lab.
//
//   wine_burst_bench [--runs N] [--per-family N] NAME=PROGRAM.exe...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/lab/burst_lab.h"
#include "tests/lab/lab_fixture.h"

namespace {

using norvane::lab::Lab;
using norvane::lab::LabProcess;

constexpr int kSenders = 4;
constexpr double kGoal = 1.5;

struct Program {
    std::string name;
    std::string path;
};

struct Result {
    int received = 0;
    double lastMs = 0;
    long drops = 0;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int perFamily = 1000;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--per-family" && i + 1 < argc) {
            perFamily = std::max(1, std::atoi(argv[++i]));
        } else if (const size_t equals = argument.find('='); equals != std::string::npos) {
            programs.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
        } else {
            programs.clear();
            break;
        }
    }
    if (programs.empty()) {
        std::fputs("usage: wine_burst_bench [--runs N] [--per-family N] NAME=PROGRAM.exe...\n",
                   stderr);
        return 2;
    }
    if (!norvane::lab::IsRoot()) {
        std::puts("wine_burst_bench: needs root to build its lab; skipped");
        return 0;
    }
    const int expected = 2 * perFamily;
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(norvane::lab::BurstLan(expected), &error);
    if (lab == nullptr) {
        std::fprintf(stderr, "wine_burst_bench: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::unique_ptr<LabProcess>> senders =
        norvane::lab::StartBurstSenders(*lab, perFamily, kSenders);
    if (senders.empty()) {
        std::fputs("wine_burst_bench: nas-sim did not start\n", stderr);
        return 1;
    }

    // One Wine session in the host namespace for every run: a warm-up round,
    // then the rounds, each program's line with its receive-buffer drops.
    const std::string dropsNow =
        "awk '$1==\"Udp:\" { if (!c) { for (i=1;i<=NF;i++) if ($i==\"RcvbufErrors\") c=i }"
        " else print $c }' /proc/net/snmp";
    std::ostringstream script;
    script << "for round in $(seq 0 " << runs << "); do\n";
    for (int order = 0; order < 2; ++order) {
        script << (order == 0 ? "if [ $((round % 2)) -eq 0 ]; then\n" : "else\n");
        std::vector<Program> ordered = programs;
        if (order == 1) {
            std::reverse(ordered.begin(), ordered.end());
        }
        for (const Program& p : ordered) {
            script << "before=$(" << dropsNow << ")\n"
                   << "line=$(\"$NORVANE_WINE\" " << Quoted(p.path) << " " << expected
                   << " | tr -d '\\r')\n"
                   << "echo \"$round " << p.name << " $line drops $(($(" << dropsNow
                   << ") - before))\"\n";
        }
    }
    script << "fi\ndone\n";
    const char* wine = std::getenv("NORVANE_WINE");
    const std::string winePath = wine != nullptr ? wine : "/usr/lib/wine/wine64";
    setenv("NORVANE_WINE", winePath.c_str(), 1);
    const std::unique_ptr<LabProcess> session =
        lab->Spawn("host", {WINE_DESKTOP, "--here", "sh", "-c", script.str()});
    std::string output;
    if (session == nullptr || session->Wait(&output) != 0) {
        std::fprintf(stderr, "wine_burst_bench: the Wine session failed:\n%s\n", output.c_str());
        return 1;
    }

    std::map<std::string, std::vector<Result>> results;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        int round = 0;
        char name[64] = "";
        Result r;
        if (std::sscanf(line.c_str(), "%d %63s received %d last_ms %lf drops %ld", &round, name,
                        &r.received, &r.lastMs, &r.drops) == 5 &&
            round > 0) {
            results[name].push_back(r);
        }
    }
    std::printf(
        "wine_burst_bench: %d appliances of each family answer one search, from %d senders,"
        " %d rounds after a warm-up\n",
        perFamily, kSenders, runs);
    std::printf("%-14s %9s %9s %7s %7s\n", "", "received", "last ms", "drops", "ratio");
    const std::vector<Result>& baseline = results[programs.front().name];
    for (const Program& p : programs) {
        const std::vector<Result>& rs = results[p.name];
        if (rs.size() != static_cast<size_t>(runs) || baseline.size() != rs.size()) {
            std::fprintf(stderr, "wine_burst_bench: %s did not answer every round:\n%s\n",
                         p.name.c_str(), output.c_str());
            return 1;
        }
        std::vector<double> received, last, drops, ratios;
        bool lost = false;
        for (size_t i = 0; i < rs.size(); ++i) {
            received.push_back(rs[i].received);
            last.push_back(rs[i].lastMs);
            drops.push_back(static_cast<double>(rs[i].drops));
            ratios.push_back(rs[i].lastMs / baseline[i].lastMs);
            lost = lost || rs[i].received < baseline[i].received;
        }
        const double ratio = Median(ratios);
        std::printf("%-14s %9.0f %9.1f %7.0f %7.2f%s\n", p.name.c_str(), Median(received),
                    Median(last), Median(drops), ratio,
                    &p == &programs.front()   ? "  (baseline)"
                    : ratio <= kGoal && !lost ? "  goal met (<= 1.5, none lost)"
                                              : "  goal NOT met (<= 1.5, none lost)");
    }
    return 0;
}
