/*
 * Runs the free-address dialog with a scripted prober in place of real echo requests. The dialog
 * logic probes on a worker thread, while the window shows progress and passes on the user's
 * buttons and keys. WatchedDialog joins the two and keeps the window, so its labels can still be
 * read after the dialog has ended. BlockingProbe holds a request open, which lets a test act while
 * the worker is busy. The outcome is the dialog's result code together with foundAddress, where 0
 * means that no free address was found.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "address/qt/search_ip_window.h"
#include "address/search_ip_dialog.h"
#include "free_address_prober.h"
#include "platform/message_box.h"
#include "res/string_table.h"

namespace norvane::address {
namespace {

using testing::ScriptedProber;

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// The dialog on a window of the test's own, which stays after the dialog
// has ended, with what it showed when the free address was reported.
class WatchedDialog : public platform::DialogRunner {
public:
    // The logic takes this object as its runner, and the window then takes the logic. Members are
    // initialised in the order of their declaration, so logic has to stay declared before window;
    // on destruction the window goes first.
    WatchedDialog(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                  std::shared_ptr<EchoProber> prober)
        : logic(mode, address, mask, attempts, timeoutMs, *this, std::move(prober)),
          window(std::make_unique<Window>(*this)) {}

    // Stays -1 until the free address is reported, so a dialog that never reports one fails the
    // comparison with 100.
    int progressWhenFree = -1;
    QString candidateWhenFree;

    QString Text(int id) const { return qobject_cast<QLabel*>(window->Control(id))->text(); }
    int Progress() const { return qobject_cast<QProgressBar*>(window->Control(1014))->value(); }

    // Runs the dialog; a dialog that does not end by itself fails the test
    // instead of hanging it.
    int RunGuarded() {
        // The timer is bound to the window and falls away with it. After 20 seconds it ends the
        // dialog with 99, which then fails the expected result code.
        QTimer::singleShot(20000, window.get(), [this] { window->done(99); });
        return logic.DoModal();
    }
    // Runs the window that already exists, whatever id and logic are passed in.
    int DoModal(int, platform::DialogLogic&) override { return window->RunModal(); }

    CSearchIpDlg logic;

    class Window : public SearchIpWindow {
    public:
        explicit Window(WatchedDialog& watched)
            : SearchIpWindow(watched.logic, nullptr), watched(watched) {}

    protected:
        void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
            // The base class goes first, so the bar and the label already show the free address
            // when they are read below.
            SearchIpWindow::OnWindowMessage(message, wParam, lParam);
            if (message == 1124 && wParam == kProgressFree) {
                watched.progressWhenFree = watched.Progress();
                watched.candidateWhenFree = watched.Text(1015);
            }
        }

    private:
        WatchedDialog& watched;
    };
    std::unique_ptr<Window> window;
};

// A probe that stays outstanding until released or its own time-out.
struct BlockingProbe {
    std::mutex mutex;
    std::condition_variable signal;
    bool inProbe = false;
    bool returned = false;
    bool release = false;

    void Install(ScriptedProber& prober, int timeoutMs) {
        prober.fallback = ScriptedProber::kTimeout;
        // The callback runs on the worker and uses this object, so the probe must outlive the
        // dialog whose worker calls it; the tests declare it before the dialog.
        prober.onCall = [this, timeoutMs](int) {
            std::unique_lock lock(mutex);
            inProbe = true;
            // The mutex is released during the wait, so the test's thread can call InProbe and
            // Returned while the request is outstanding.
            signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return release; });
            returned = true;
        };
    }
    bool InProbe() {
        std::lock_guard lock(mutex);
        return inProbe;
    }
    bool Returned() {
        std::lock_guard lock(mutex);
        return returned;
    }
};

TEST(SearchIpDialogTest, FreeAddressFillsTheBarShowsItAndEndsWithOk) {
    auto prober = std::make_shared<ScriptedProber>();
    // Only this address is scripted to time out. No answer counts as free, so the search has to
    // end with it.
    prober->script[Ip(192, 168, 1, 128)] = {ScriptedProber::kTimeout};
    WatchedDialog dialog(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), 3, 2000, prober);
    EXPECT_EQ(dialog.window->windowTitle(), QString::fromUtf8("空きIPｱﾄﾞﾚｽ検出ﾀﾞｲｱﾛｸﾞ"));
    EXPECT_EQ(dialog.RunGuarded(), platform::kIdOk);
    EXPECT_EQ(dialog.progressWhenFree, 100);
    EXPECT_EQ(dialog.candidateWhenFree, QStringLiteral("192.168.1.128"));
    EXPECT_EQ(dialog.logic.foundAddress, Ip(192, 168, 1, 128));
    EXPECT_EQ(dialog.logic.foundMask, Ip(255, 255, 255, 0));
    EXPECT_EQ(dialog.Text(1012).toStdString(), res::LoadString(118));
    EXPECT_EQ(dialog.Text(1013), QString::fromUtf8("IPアドレス："));
}

TEST(SearchIpDialogTest, CheckOfAnAnsweringAddressEndsWithOkAndNoResult) {
    auto prober = std::make_shared<ScriptedProber>();
    WatchedDialog dialog(2, Ip(10, 1, 2, 3), Ip(255, 255, 255, 0), 3, 2000, prober);
    EXPECT_EQ(dialog.RunGuarded(), platform::kIdOk);
    // The result code is kIdOk although the address is in use, so only foundAddress tells a taken
    // address from a free one.
    EXPECT_EQ(dialog.logic.foundAddress, 0u);
    EXPECT_EQ(dialog.logic.foundMask, 0u);
    // Three attempts were asked for, and all three are made even though the address answers.
    EXPECT_EQ(prober->Calls().size(), 3u);
    EXPECT_EQ(
        dialog.Text(1012),
        QString::fromUtf8("’10.1.2.3’が、使用されていないIPアドレスかどうか確認しています。"));
    EXPECT_EQ(dialog.Text(1015), QStringLiteral("10.1.2.3"));
}

TEST(SearchIpDialogTest, CancelWhileARequestIsOutstandingClosesAtOnce) {
    auto prober = std::make_shared<ScriptedProber>();
    BlockingProbe probe;
    probe.Install(*prober, 500);
    // Held by pointer so that the test can choose the moment of destruction and look at the worker
    // afterwards.
    auto dialog = std::make_unique<WatchedDialog>(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), 3,
                                                  500, prober);
    bool barMoved = false;
    bool outstandingAtCancel = false;
    // RunGuarded blocks, so the user's part is queued beforehand and runs inside the dialog's own
    // event loop.
    QTimer::singleShot(0, dialog->window.get(), [&] {
        // A failed assertion leaves only this lambda, not the test; the dialog would then stay
        // open until the guard timer ends it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.InProbe(); }, 10000));
        // The 20-ms timer moves the bar while the request blocks.
        barMoved = QTest::qWaitFor([&] { return dialog->Progress() > 0; }, 10000);
        // Read just before the click, to show that the cancel really came while the request was
        // still waiting.
        outstandingAtCancel = !probe.Returned();
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->window->Control(platform::kIdCancel)),
                          Qt::LeftButton);
    });
    EXPECT_EQ(dialog->RunGuarded(), platform::kIdCancel);
    EXPECT_TRUE(outstandingAtCancel);
    EXPECT_TRUE(barMoved);
    EXPECT_EQ(dialog->logic.foundAddress, 0u);
    // The request still runs: destruction waits for the worker to end.
    dialog.reset();
    EXPECT_TRUE(probe.Returned());
    // Three attempts were allowed, but the cancel keeps the worker from making the second.
    EXPECT_EQ(prober->Calls().size(), 1u);
    EXPECT_EQ(prober.use_count(), 1) << "the worker has been released";
}

TEST(SearchIpDialogTest, EnterIsOkAndEscapeIsCancelWithoutResult) {
    const struct {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_Return, platform::kIdOk}, {Qt::Key_Escape, platform::kIdCancel}};
    for (const auto& c : cases) {
        auto prober = std::make_shared<ScriptedProber>();
        BlockingProbe probe;
        // The blocked request keeps the dialog from ending by itself before the key arrives.
        probe.Install(*prober, 300);
        WatchedDialog dialog(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), 3, 300, prober);
        QTimer::singleShot(0, dialog.window.get(), [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return probe.InProbe(); }, 10000));
            QTest::keyClick(dialog.window.get(), c.key);
        });
        EXPECT_EQ(dialog.RunGuarded(), c.result) << c.key;
        // Enter ends with kIdOk in the middle of the search, and still no address is reported.
        EXPECT_EQ(dialog.logic.foundAddress, 0u);
    }
}

TEST(SearchIpDialogTest, DeniedEchoRequestsShowOneMessageAndCancel) {
    auto prober = std::make_shared<ScriptedProber>();
    prober->fallback = ScriptedProber::kDenied;
    WatchedDialog dialog(1, Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), 3, 2000, prober);
    QString shownText;
    QString shownCaption;
    int boxes = 0;
    // The message box runs its own modal loop inside RunGuarded, so a repeating timer looks for it
    // every 10 ms and closes it.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // The active modal widget can also be the dialog itself, which the cast filters out.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            shownText = box->text();
            shownCaption = box->windowTitle();
            box->accept();
        }
    });
    answer.start();
    EXPECT_EQ(dialog.RunGuarded(), platform::kIdCancel);
    answer.stop();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(shownText.toStdString(), res::LoadString(200));
    EXPECT_EQ(shownCaption.toStdString(), res::LoadString(121));
    EXPECT_EQ(dialog.logic.foundAddress, 0u);
    // The first denial ends the search: the remaining attempts and addresses are not tried.
    EXPECT_EQ(prober->Calls().size(), 1u);
}

}  // namespace
}  // namespace norvane::address
