// 1000 simulated appliances answer one search of the window: the time from
// the first search packet to the last row shown, and the longest time the
// window's event loop was kept from running apart from the pause between the
// two search packets. Needs root; builds its own lab.
#include <linux/sock_diag.h>
#include <sys/socket.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_dialog.h"
#include "tests/lab/burst_lab.h"
#include "tests/lab/lab_fixture.h"
#include "tests/support/qt/main_window_support.h"

namespace {

using norvane::lab::BurstDevices;
using norvane::lab::BurstLan;
using norvane::lab::InsideNamespace;
using norvane::lab::Lab;
using norvane::lab::UdpCounter;

constexpr int kAppliances = 1000;

void RunLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Marks the first paint of the list after all rows are in its model.
class PaintWatch : public QObject {
public:
    PaintWatch(QTreeView* list, const QElapsedTimer& clock) : list(list), clock(clock) {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && shownMs < 0 &&
            list->model()->rowCount() == kAppliances) {
            shownMs = clock.nsecsElapsed() / 1e6;
        }
        return false;
    }
    QTreeView* list;
    const QElapsedTimer& clock;
    double shownMs = -1;
};

}  // namespace

int main(int argc, char** argv) {
    if (!norvane::lab::IsRoot()) {
        std::puts("window_burst: needs root to build its lab; skipped");
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::string error;
    const std::unique_ptr<Lab> lab = Lab::Up(BurstLan(kAppliances), &error);
    if (lab == nullptr) {
        std::fprintf(stderr, "window_burst: %s\n", error.c_str());
        return 1;
    }
    const auto sim = lab->StartSim("sims", BurstDevices(kAppliances, true));
    if (sim == nullptr) {
        std::fputs("window_burst: nas-sim did not start\n", stderr);
        return 1;
    }
    const norvane::testing_support::ScratchProfile profile;
    InsideNamespace host(lab->Namespace("host"));
    if (!host.ok()) {
        std::fputs("window_burst: cannot enter the host namespace\n", stderr);
        return 1;
    }

    norvane::app::CKESTRILDlg dialog;
    dialog.Client().SetTraceStream(nullptr);
    dialog.OnInitDialog();
    dialog.show();
    // The start-up search fills the caches of both sides; the measured one
    // is the re-search.
    RunLoopFor(2000);
    dialog.StopSearch();
    RunLoopFor(200);

    QElapsedTimer clock;
    PaintWatch watch(dialog.List(), clock);
    double listedMs = -1;
    double longestStallMs = 0;
    double lastBeatMs = 0;
    uint32_t longestQueue = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        longestStallMs = std::max(longestStallMs, now - lastBeatMs);
        lastBeatMs = now;
        uint32_t meminfo[SK_MEMINFO_VARS] = {};
        socklen_t length = sizeof meminfo;
        if (dialog.Client().Socket() >= 0 &&
            getsockopt(dialog.Client().Socket(), SOL_SOCKET, SO_MEMINFO, meminfo, &length) == 0) {
            longestQueue = std::max(longestQueue, meminfo[SK_MEMINFO_RMEM_ALLOC] / 2304);
        }
        if (listedMs < 0 && dialog.List()->model()->rowCount() == kAppliances) {
            listedMs = now;
        }
    });

    const long dropsBefore = UdpCounter("RcvbufErrors");
    clock.start();
    dialog.StartSearch(10);
    const double searchReturnedMs = clock.nsecsElapsed() / 1e6;
    lastBeatMs = searchReturnedMs;
    beat.start(1);
    // A plain event loop, as the window's own: QTest's waits sleep between
    // their rounds of events.
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        if (watch.shownMs >= 0) {
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
        }
    });
    loop.exec();
    beat.stop();
    const bool shown = watch.shownMs >= 0;

    std::printf("window_burst: %d appliances, one search\n", kAppliances);
    std::printf("  rows listed            %d/%d\n", dialog.List()->model()->rowCount(),
                kAppliances);
    std::printf("  most replies queued    %u\n", longestQueue);
    std::printf("  receive buffer drops   %ld\n", UdpCounter("RcvbufErrors") - dropsBefore);
    std::printf("  search call returned   %8.1f ms (the 100 ms pause inside)\n", searchReturnedMs);
    std::printf("  all rows in the list   %8.1f ms after the first search packet\n", listedMs);
    if (!shown) {
        std::puts("  not every row was shown within 5 s");
    }
    std::printf("  last row shown         %8.1f ms (first paint with every row; goal 1000)\n",
                watch.shownMs);
    std::printf("  longest loop stall     %8.1f ms after the search call (goal 50)\n",
                longestStallMs);
    dialog.StopSearch();
    return 0;
}
