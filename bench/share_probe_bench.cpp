// マウント's share-existence test: the time from the start of the test to
// the connect dialog shown, for an appliance with the share Public, one
// without it and an address that does not answer (goals: under 1 s, 1 s and
// 3 s), against a bare libsmbclient look-up of the same share; and the
// longest pause of the window's event loop during the test (goal: under
// 50 ms).
// Needs root: runs in a lab of its own.
#include <libsmbclient.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/qt/busy_wait.h"
#include "actions/qt/connect_dialog.h"
#include "actions/qt/share_probe.h"
#include "actions/qt/smb_no_credentials.h"
#include "tests/lab/lab_fixture.h"
#include "tests/lab/smb_server.h"

using namespace norvane;

namespace {

// As マウント does it, minus the address flow.
constexpr int kSmbConnectTimeoutMs = 1500;

// The bare look-up: a fresh libsmbclient context opening the share, on the
// SMB thread like ours; milliseconds.
double BareLookUpMs(QWidget& window, const std::string& url) {
    QElapsedTimer clock;
    clock.start();
    actions::WaitOnSmbThread(window, [url] {
        SMBCCTX* context = smbc_new_context();
        smbc_setFunctionAuthDataWithContext(context, actions::NoCredentials);
        smbc_setOptionUseKerberos(context, 0);
        smbc_setOptionFallbackAfterKerberos(context, 1);
        bool found = false;
        if (smbc_init_context(context) != nullptr) {
            SMBCFILE* folder = smbc_getFunctionOpendir(context)(context, url.c_str());
            found = folder != nullptr;
            if (found) {
                smbc_getFunctionClosedir(context)(context, folder);
            }
        }
        smbc_free_context(context, 1);
        return found;
    });
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

struct Measured {
    double toDialogMs = 0;
    double longestPauseMs = 0;
    std::string remoteName;
};

// The existence test under the window, then the dialog shown.
Measured ToDialog(QWidget& window, const std::string& address) {
    Measured measured;
    QElapsedTimer pause;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        measured.longestPauseMs =
            std::max(measured.longestPauseMs, static_cast<double>(pause.nsecsElapsed()) / 1e6);
        pause.restart();
    });
    QElapsedTimer clock;
    clock.start();
    pause.start();
    ticker.start(5);
    const bool hasPublic = actions::WaitOnSmbThread(window, [address] {
        return actions::ShareExists(address, "Public", kSmbConnectTimeoutMs);
    });
    // The pause counts while the test runs; the dialog is the window's own
    // work afterwards.
    ticker.stop();
    measured.remoteName = "smb://" + address + "/" + (hasPublic ? "Public" : "");
    actions::CConnectDlg dialog(&window, measured.remoteName);
    dialog.show();
    QApplication::processEvents();
    measured.toDialogMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return measured;
}

}  // namespace

int main(int argc, char** argv) {
    if (!lab::IsRoot()) {
        std::fprintf(stderr, "share_probe_bench: needs root (it builds a lab of its own)\n");
        return 77;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::string error;
    const std::unique_ptr<lab::Lab> lab = lab::Lab::Up(lab::kShareLan, &error);
    if (lab == nullptr) {
        std::fprintf(stderr, "share_probe_bench: the lab could not be built: %s\n", error.c_str());
        return 1;
    }
    const lab::SmbServer withPublic(*lab, "s1", true);
    const lab::SmbServer withoutPublic(*lab, "s2", false);
    const bool dropping = lab::DropSmb(*lab, "s4");
    lab::InsideNamespace host(lab->Namespace("host"));
    if (!withPublic.ok() || !withoutPublic.ok() || !dropping || !host.ok() ||
        !lab::WaitForSmb("10.1.0.11") || !lab::WaitForSmb("10.1.0.12")) {
        std::fprintf(stderr, "share_probe_bench: the SMB servers did not start\n");
        return 1;
    }
    QWidget window;
    window.resize(400, 300);
    window.show();

    const struct {
        const char* name;
        const char* address;
        double goalMs;
        int rounds;
    } cases[] = {
        {"with Public", "10.1.0.11", 1000, 10},
        {"without Public", "10.1.0.12", 1000, 10},
        {"no answer", "10.1.0.14", 3000, 3},
    };
    bool met = true;
    for (const auto& c : cases) {
        std::vector<double> ours;
        std::vector<double> bare;
        double longestPause = 0;
        std::string remoteName;
        for (int round = 0; round < c.rounds; ++round) {
            const Measured measured = ToDialog(window, c.address);
            ours.push_back(measured.toDialogMs);
            longestPause = std::max(longestPause, measured.longestPauseMs);
            remoteName = measured.remoteName;
            // The bare look-up of an address that does not answer waits for
            // the library's own time-outs: once is enough.
            if (round == 0 || c.goalMs < 3000) {
                bare.push_back(BareLookUpMs(window, "smb://" + std::string(c.address) + "/Public"));
            }
        }
        std::sort(ours.begin(), ours.end());
        std::sort(bare.begin(), bare.end());
        const double oursMedian = ours[ours.size() / 2];
        const double oursWorst = ours.back();
        const double bareMedian = bare[bare.size() / 2];
        std::printf(
            "%-15s dialog %-24s ours: median %7.1f ms, worst %7.1f ms (goal < %.0f ms); "
            "bare libsmbclient: median %7.1f ms; ratio %.2f; longest window pause %.1f ms "
            "(goal < 50 ms)\n",
            c.name, remoteName.c_str(), oursMedian, oursWorst, c.goalMs, bareMedian,
            bareMedian > 0 ? oursMedian / bareMedian : 0.0, longestPause);
        met = met && oursWorst < c.goalMs && longestPause < 50;
    }
    std::printf("goals %s\n", met ? "met" : "NOT met");
    return 0;
}
