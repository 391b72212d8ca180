#pragma once

#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "address/echo_prober.h"
#include "address/search_ip_thread.h"
#include "address/search_params.h"
#include "platform/qt/qt_message_target.h"
#include "platform/qt/template_dialog.h"

class QLabel;
class QProgressBar;
class QPixmap;

namespace norvane::address {

// The modal search dialog: an animation, the address being probed and a
// progress bar, while its worker probes. Ends with IDOK when the worker has
// finished (foundAddress 0: nothing free, or not confirmed), IDCANCEL when
// the user cancels or echo requests cannot be sent.
class CSearchIpDlg : public platform::TemplateDialog {
public:
    static constexpr uint32_t kProgressMessage = 1124;

    CSearchIpDlg(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                 QWidget* parent, std::shared_ptr<EchoProber> prober = MakeSocketEchoProber());
    ~CSearchIpDlg() override;

    int DoModal() { return exec(); }
    void done(int result) override;
    // Cancel, Esc and the close box: IDCANCEL (QDialog's own answer is 0).
    void reject() override;

    uint32_t foundAddress = 0;
    uint32_t foundMask = 0;

protected:
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnTimer(int timerId) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    // What closing the window does: the clip stops and so does the worker.
    void OnDestroy();
    void NextFrame();

    SearchParams params;
    uint32_t expectedMs = 0;
    uint32_t startTick = 0;
    int timerId = 0;
    std::shared_ptr<CSearchIpThread> worker;
    std::shared_ptr<EchoProber> prober;
    platform::QtMessageTarget target;
    QLabel* animation = nullptr;
    QProgressBar* progress = nullptr;
    QTimer animationTimer;
    std::vector<QPixmap> frames;
    size_t frame = 0;
    bool initialised = false;
    bool closed = false;
    bool probeDenied = false;
};

}  // namespace norvane::address
