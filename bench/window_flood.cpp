// The flood of bench/flood.cpp against the window: one host answers the
// start-up search with 100 000 made-up appliances while one real appliance of
// each kind answers too. Prints the rows listed per 100 ms, the longest time
// the window's event loop was kept from running apart from the pause between
// the two search packets, peak memory, and whether the real appliances were
// listed. Needs root; builds its own lab.
#include <linux/sock_diag.h>
#include <sys/socket.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/qt/main_window.h"
#include "bench/flood_host.h"
#include "tests/lab/lab_fixture.h"
#include "tests/support/qt/main_window_support.h"

namespace {

using norvane::bench::ListenerReport;
using norvane::lab::InsideNamespace;
using norvane::lab::Lab;

// A listed row's record copy, its sixteen cell texts and the view's and
// the sort's bookkeeping.
constexpr long kRowBytes = 2048;
constexpr int kRunMs = 4000;

std::vector<std::string> RealRows(const QAbstractItemModel& model) {
    std::vector<std::string> real;
    for (int row = 0; row < model.rowCount(); ++row) {
        const std::string name = model.index(row, 0).data().toString().toStdString();
        if (name.starts_with("REAL-")) {
            real.push_back(name);
        }
    }
    return real;
}

ListenerReport WindowUnderFlood() {
    ListenerReport report;
    std::ofstream("/proc/self/clear_refs") << "5";
    report.baseKb = norvane::bench::StatusKb("VmRSS");
    norvane::app::MainWindow dialog;
    dialog.Core().Client().SetTraceStream(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const auto msSinceStart = [start] {
        return norvane::bench::Ms(std::chrono::steady_clock::now() - start);
    };
    // The start-up search is the one the flooding host answers.
    dialog.OnInitDialog();
    dialog.show();
    const double searchedMs = msSinceStart();
    const QAbstractItemModel& model = *dialog.List()->model();

    double lastBeatMs = searchedMs;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double now = msSinceStart();
        report.longestWaitMs = std::max(report.longestWaitMs, now - lastBeatMs);
        lastBeatMs = now;
        while (static_cast<double>(report.listedPerBucket.size() + 1) * 100 <= now) {
            report.listedPerBucket.push_back(static_cast<size_t>(model.rowCount()));
        }
        uint32_t meminfo[SK_MEMINFO_VARS] = {};
        socklen_t length = sizeof meminfo;
        if (dialog.Core().Client().Socket() >= 0 &&
            getsockopt(dialog.Core().Client().Socket(), SOL_SOCKET, SO_MEMINFO, meminfo, &length) ==
                0) {
            report.drops = meminfo[SK_MEMINFO_DROPS];
        }
    });
    beat.start(1);
    QEventLoop loop;
    QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
    loop.exec();
    beat.stop();
    report.peakKb = norvane::bench::StatusKb("VmHWM");
    report.realListed = RealRows(model);
    dialog.Core().StopSearch();
    return report;
}

}  // namespace

int main(int argc, char** argv) {
    if (!norvane::lab::IsRoot()) {
        std::puts("window_flood: needs root to build its lab; skipped");
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const norvane::testing_support::ScratchProfile profile;
    const norvane::bench::FloodLab started = norvane::bench::StartFloodLab("window_flood");
    if (started.lab == nullptr) {
        return 1;
    }
    const Lab& lab = *started.lab;
    for (int senders : {1, 4}) {
        norvane::bench::FloodingHost flooding(lab, senders);
        ListenerReport report;
        {
            InsideNamespace host(lab.Namespace("host"));
            if (!host.ok()) {
                std::fputs("window_flood: cannot enter the host namespace\n", stderr);
                return 1;
            }
            report = WindowUnderFlood();
        }
        norvane::bench::PrintFlood(flooding.Finish(), senders);
        norvane::bench::PrintListener(report, "window", kRowBytes);
        std::fflush(stdout);
    }
    return 0;
}
