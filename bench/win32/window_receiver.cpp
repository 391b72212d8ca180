// Norvane.exe's window as a receiver of the burst benchmark: the real main
// dialog, whose start-up sends the search, counted by its listed rows (each
// appliance of the burst is a row of its own).
//   window_receiver EXPECTED    prints "received N last_ms T"
// T runs from the dialog's set-up, which sends the search, to the last row
// listed (so it counts the set-up too); the window closes once
// EXPECTED rows are listed or a second passes without a new one.
#include "platform/win32/windows_api.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/win32/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCheckMs = 50;
constexpr double kQuietMs = 1000;

class CountingWindow : public norvane::app::MainWindow {
public:
    explicit CountingWindow(int expected) : expected(expected) {}

    int received = 0;
    double lastMs = -1;

protected:
    void OnInitDialog() override {
        start = Clock::now();
        MainWindow::OnInitDialog();
        if (Core() != nullptr) {
            Core()->Client().SetTraceStream(nullptr);
            check = StartTimer(kCheckMs);
        }
    }
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        MainWindow::OnWindowMessage(message, wParam, lParam);
        Count();
    }
    void OnTimer(int timerId) override {
        if (timerId != check) {
            MainWindow::OnTimer(timerId);
            return;
        }
        Count();
        if (received >= expected || MsSinceStart() > std::max(lastMs, 0.0) + kQuietMs) {
            EndDialog(IDOK);
        }
    }

private:
    double MsSinceStart() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    void Count() {
        if (Core() == nullptr) {
            return;
        }
        const int rows = static_cast<int>(Core()->rowRefs().size());
        if (rows > received) {
            received = rows;
            lastMs = MsSinceStart();
        }
    }

    int expected;
    int check = 0;
    Clock::time_point start{};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_receiver EXPECTED\n");
        return 2;
    }
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    CountingWindow window(static_cast<int>(std::wcstol(argv[1], nullptr, 10)));
    window.DoModal();
    std::printf("received %d last_ms %.1f\n", window.received, window.lastMs);
    return 0;
}
