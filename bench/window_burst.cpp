// N appliances of each family answer one search of the window at once, from
// several simulator processes: the time from the first search packet to the
// last reply handled (its trace line), to the last row in the list and to
// the first paint with every row, against a bare socket that receives the
// same burst in the same lab; receive-buffer drops and the longest time the
// window's event loop was kept from running apart from the pause between the
// two search packets. Needs root; builds its own lab.
#include <linux/sock_diag.h>
#include <poll.h>
#include <sys/socket.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/main_window.h"
#include "protocol/host_conf_packet.h"
#include "tests/lab/burst_lab.h"
#include "tests/lab/lab_fixture.h"
#include "tests/support/qt/main_window_support.h"

namespace {

using norvane::lab::InsideNamespace;
using norvane::lab::Lab;
using norvane::lab::UdpCounter;
using norvane::protocol::CHostConf_Client;

constexpr int kSenders = 4;
constexpr double kSearchPauseMs = 100;

double MsSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void RunLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A bare socket: the same search packets, then poll and recv until every
// reply is in or a second passes without one. The time of the last datagram.
double BareBurst(int expected) {
    CHostConf_Client client;
    client.SetTraceStream(nullptr);
    if (client.Open(nullptr, 0, 0, nullptr) == 0) {
        return -1;
    }
    const int fd = client.Socket();
    QElapsedTimer clock;
    int received = 0;
    double lastMs = -1;
    const auto drainUntil = [&](double endMs, bool untilAll) {
        uint8_t buffer[2048];
        while (MsSince(clock) < endMs && (!untilAll || received < expected)) {
            pollfd waiting{fd, POLLIN, 0};
            if (poll(&waiting, 1, 10) <= 0) {
                continue;
            }
            while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
                ++received;
                lastMs = MsSince(clock);
            }
            if (untilAll) {
                endMs = std::max(endMs, lastMs + 1000);
            }
        }
    };
    clock.start();
    client.SendPacket(nullptr, norvane::protocol::kAppliancePort, norvane::protocol::kCommandSearch,
                      norvane::protocol::kQuintorIdentifier, nullptr, 0, nullptr);
    drainUntil(kSearchPauseMs, false);
    client.SendPacket(nullptr, norvane::protocol::kAppliancePort, norvane::protocol::kCommandSearch,
                      norvane::protocol::kTorvexIdentifier, nullptr, 0, nullptr);
    drainUntil(kSearchPauseMs + 1000, true);
    return received == expected ? lastMs : -lastMs;
}

// When each trace line of the window's client was written.
struct TraceTimes {
    const QElapsedTimer* clock = nullptr;
    int lines = 0;
    double lastMs = -1;
};

ssize_t WriteTrace(void* cookie, const char* data, size_t size) {
    auto* times = static_cast<TraceTimes*>(cookie);
    times->lines += static_cast<int>(std::count(data, data + size, '\n'));
    times->lastMs = MsSince(*times->clock);
    return static_cast<ssize_t>(size);
}

// Marks the first paint of the list once every row is in its model.
class PaintWatch : public QObject {
public:
    PaintWatch(QTreeView* list, const QElapsedTimer& clock, int rows)
        : list(list), clock(clock), rows(rows) {
        list->viewport()->installEventFilter(this);
    }
    ~PaintWatch() override { list->viewport()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && shownMs < 0 && list->model()->rowCount() == rows) {
            shownMs = MsSince(clock);
        }
        return false;
    }
    QTreeView* list;
    const QElapsedTimer& clock;
    int rows;
    double shownMs = -1;
};

struct WindowResult {
    int replies = 0;
    int rows = 0;
    double lastTraceMs = -1;
    double listedMs = -1;
    double paintedMs = -1;
    double longestStallMs = 0;
    uint32_t mostQueued = 0;
    long drops = 0;
};

WindowResult WindowBurst(norvane::app::MainWindow& dialog, int expected) {
    WindowResult result;
    QElapsedTimer clock;
    TraceTimes trace{&clock};
    FILE* traceStream = fopencookie(&trace, "w", {nullptr, WriteTrace, nullptr, nullptr});
    setvbuf(traceStream, nullptr, _IOLBF, 0);
    dialog.Core().Client().SetTraceStream(traceStream);
    QAbstractItemModel* model = dialog.List()->model();
    PaintWatch watch(dialog.List(), clock, expected);
    const auto whenListed = QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] {
        if (result.listedMs < 0 && model->rowCount() == expected) {
            result.listedMs = MsSince(clock);
        }
    });
    double lastBeatMs = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double now = MsSince(clock);
        result.longestStallMs = std::max(result.longestStallMs, now - lastBeatMs);
        lastBeatMs = now;
        uint32_t meminfo[SK_MEMINFO_VARS] = {};
        socklen_t length = sizeof meminfo;
        if (dialog.Core().Client().Socket() >= 0 &&
            getsockopt(dialog.Core().Client().Socket(), SOL_SOCKET, SO_MEMINFO, meminfo, &length) ==
                0) {
            result.mostQueued = std::max(result.mostQueued, meminfo[SK_MEMINFO_RMEM_ALLOC] / 2304);
        }
    });

    const long dropsBefore = UdpCounter("RcvbufErrors");
    clock.start();
    dialog.Core().StartSearch(norvane::app::CKESTRILDlg::kSearchTicks);
    lastBeatMs = MsSince(clock);
    beat.start(1);
    // A plain event loop, as the window's own: QTest's waits sleep between
    // their rounds of events. Until every row is painted and 100 ms more, or
    // a second after the last reply.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        const double now = MsSince(clock);
        if ((watch.shownMs >= 0 && now > watch.shownMs + 100) ||
            (trace.lastMs >= 0 && now > trace.lastMs + 1000) || now > 20000) {
            loop.quit();
        }
    });
    check.start(10);
    loop.exec();
    beat.stop();
    QObject::disconnect(whenListed);
    result.drops = UdpCounter("RcvbufErrors") - dropsBefore;
    result.replies = trace.lines;
    result.rows = model->rowCount();
    result.lastTraceMs = trace.lastMs;
    result.paintedMs = watch.shownMs;
    dialog.Core().StopSearch();
    dialog.Core().Client().SetTraceStream(nullptr);
    std::fclose(traceStream);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (!norvane::lab::IsRoot()) {
        std::puts("window_burst: needs root to build its lab; skipped");
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const norvane::testing_support::ScratchProfile profile;
    std::printf("window_burst: N appliances of each family answer one search, from %d senders\n",
                kSenders);
    std::puts("  times in ms from the first search packet; ratio = last reply handled / bare");
    std::puts(
        "      N  replies   rows  drops  bare last  handled  listed  painted  ratio"
        "  stall  queued");
    for (int perFamily : {100, 500, 1000, 2000, 4000}) {
        const int expected = 2 * perFamily;
        std::string error;
        const std::unique_ptr<Lab> lab = Lab::Up(norvane::lab::BurstLan(expected), &error);
        if (lab == nullptr) {
            std::fprintf(stderr, "window_burst: %s\n", error.c_str());
            return 1;
        }
        const auto senders = norvane::lab::StartBurstSenders(*lab, perFamily, kSenders);
        if (senders.empty()) {
            std::fputs("window_burst: nas-sim did not start\n", stderr);
            return 1;
        }
        InsideNamespace host(lab->Namespace("host"));
        if (!host.ok()) {
            std::fputs("window_burst: cannot enter the host namespace\n", stderr);
            return 1;
        }
        norvane::app::MainWindow dialog;
        dialog.Core().Client().SetTraceStream(nullptr);
        dialog.OnInitDialog();
        dialog.show();
        // The start-up search and a bare one fill the caches of both sides.
        RunLoopFor(1500);
        dialog.Core().StopSearch();
        BareBurst(expected);
        const double bareBefore = BareBurst(expected);
        const WindowResult window = WindowBurst(dialog, expected);
        const double bareAfter = BareBurst(expected);
        const double bare = (std::abs(bareBefore) + std::abs(bareAfter)) / 2;
        std::printf("  %5d  %7d  %5d  %5ld  %9.1f  %7.1f  %6.1f  %7.1f  %5.2f  %5.1f  %6u%s\n",
                    perFamily, window.replies, window.rows, window.drops, bare, window.lastTraceMs,
                    window.listedMs, window.paintedMs, window.lastTraceMs / bare,
                    window.longestStallMs, window.mostQueued,
                    bareBefore < 0 || bareAfter < 0 ? "  (the bare socket lost replies)" : "");
        std::fflush(stdout);
    }
    std::puts(
        "  goals: ratio at most 1.5, no reply lost, no stall over 50 ms "
        "(stall: after the search call, which holds the 100 ms pause)");
    return 0;
}
