/*
 * Runs one echo search behind a modal window and turns the worker's messages into an answer. The
 * first showEvent starts the animation, the worker thread and a repeating tick; from then on the
 * worker posts through `target`, and OnWindowMessage updates the controls and the results. The
 * finish message, the user or a failed allocation ends the dialog through done, which stops the
 * worker and sets `closed`. The destructor stops the worker again and waits for it, up to a limit,
 * before the members go away.
 */
#include "address/search_ip_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>

#include "address/search_animation.h"
#include "platform/qt/message_box.h"
#include "protocol/device_record.h"
#include "res/string_table.h"

namespace norvane::address {

namespace {

constexpr int kMessageId = 1012;
constexpr int kAddressLabelId = 1013;
constexpr int kProgressId = 1014;
constexpr int kCandidateId = 1015;
constexpr int kAnimationId = 1019;
constexpr int kTickTimerMs = 20;
// Our own text for echo requests that may not be sent.
constexpr int kProbeDeniedText = 200;

// Milliseconds on a 32-bit counter that wraps, as the tick count does.
uint32_t TickCount() {
    // The steady clock is not set back. Unsigned subtraction of two readings stays right over the
    // wrap: from 0xFFFFFFF0 to 0x00000010 is 32 ms.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string CheckMessage(uint32_t address) {
    const std::string format(res::LoadString(120));
    // The first snprintf only measures and the second writes. A format error gives a negative size
    // and so an empty text. The + 1 lets the terminator land on the string's own.
    const int size = std::snprintf(nullptr, 0, format.c_str(), address >> 24, address >> 16 & 0xFF,
                                   address >> 8 & 0xFF, address & 0xFF);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), address >> 24, address >> 16 & 0xFF,
                  address >> 8 & 0xFF, address & 0xFF);
    return text;
}

}  // namespace

CSearchIpDlg::CSearchIpDlg(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                           QWidget* parent, std::shared_ptr<EchoProber> prober)
    : TemplateDialog(parent, 187, 87),
      params(MakeSearchParams(mode, address, mask, attempts, timeoutMs)),
      prober(std::move(prober)),
      target(this) {
    params.notifyMessage = kProgressMessage;
    // The longest probing of one candidate, which is the full length of the bar: 3 attempts of
    // 2000 ms give 6000.
    expectedMs = static_cast<uint32_t>(attempts) * static_cast<uint32_t>(timeoutMs);

    setWindowTitle(QString::fromUtf8("空きIPｱﾄﾞﾚｽ検出ﾀﾞｲｱﾛｸﾞ"));
    auto* cancel = AddControl(platform::IDCANCEL, new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ")), 132,
                              68, 50, 14);
    // Enter is the dialog's OK, never this button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* message = AddControl(kMessageId, new QLabel, 59, 11, 124, 24);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AddControl(kAddressLabelId, new QLabel(QString::fromUtf8("IPアドレス：")), 5, 43, 40, 8);
    progress = AddControl(kProgressId, new QProgressBar, 8, 56, 172, 8);
    progress->setTextVisible(false);
    AddControl(kCandidateId, new QLabel(QStringLiteral("0.0.0.0")), 53, 43, 120, 8);
    animation = AddControl(kAnimationId, new QLabel, 14, 5, 30, 30);
    animation->setAlignment(Qt::AlignCenter);

    animationTimer.setInterval(kAnimationFrameMs);
    connect(&animationTimer, &QTimer::timeout, this, [this] { NextFrame(); });
}

CSearchIpDlg::~CSearchIpDlg() {
    OnDestroy();
    if (worker) {
        // A worker still probing after the wait keeps itself alive and
        // posts nothing more.
        worker->WaitAndRelease(kWorkerWait);
        worker.reset();
    }
}

void CSearchIpDlg::showEvent(QShowEvent* event) {
    TemplateDialog::showEvent(event);
    if (!initialised) {
        // A dialog can be shown again after being hidden; only the first showing may start a
        // worker.
        initialised = true;
        OnInitDialog();
    }
}

void CSearchIpDlg::OnInitDialog() {
    frames = SearchAnimationFrames();
    NextFrame();
    animationTimer.start();

    // Must be set before the worker is made, since the worker keeps its own copy of the
    // parameters.
    params.notifyWindow = &target;
    if (params.mode == kFindFreeAddress) {
        SetControlTextId(kMessageId, 118);
    } else if (params.mode == kCheckAddress) {
        SetControlText(kMessageId, CheckMessage(params.address));
    }
    SetControlText(kCandidateId, "");
    progress->setRange(0, 100);
    progress->setValue(0);

    try {
        worker = std::make_shared<CSearchIpThread>(params, prober);
    } catch (const std::bad_alloc&) {
        // Closing waits for the event loop, because showEvent runs while the dialog is still being
        // opened.
        QTimer::singleShot(0, this, [this] { done(platform::IDCANCEL); });
        return;
    }
    // A thread that does not start sends nothing: the user cancels.
    worker->CreateThread();
    timerId = SetTimer(kTickTimerMs);
}

void CSearchIpDlg::OnTimer(int id) {
    if (id != timerId) {
        return;
    }
    KillTimer(timerId);
    const uint32_t elapsed = TickCount() - startTick;
    // Attempts or time-out 0: nothing to wait for, the bar is full.
    uint32_t percent = expectedMs == 0 ? 100 : elapsed * 100 / expectedMs;
    // With 6000 ms expected, 1500 ms elapsed give 25 percent. Time spent between requests can
    // carry the elapsed time past the expected, hence the limit.
    if (percent > 100) {
        percent = 100;
    }
    progress->setValue(static_cast<int>(percent));
    timerId = SetTimer(kTickTimerMs);
}

void CSearchIpDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A message posted before the worker was stopped may still be queued when the dialog closes;
    // it must not change the result.
    if (message != kProgressMessage || closed) {
        return;
    }
    const auto value = static_cast<uint32_t>(lParam);
    switch (wParam) {
        case kProgressProbing:
            // Each candidate restarts the clock and the bar, so the bar measures one address and
            // not the whole search.
            startTick = TickCount();
            progress->setValue(0);
            SetControlText(kCandidateId, protocol::DottedAddress(value));
            break;
        case kProgressFree:
            // Only records the find; the dialog stays open until kProgressFinished arrives.
            progress->setValue(100);
            foundAddress = value;
            foundMask = params.subnetMask;
            break;
        case kProgressProbeDenied:
            probeDenied = true;
            break;
        case kProgressFinished:
            if (probeDenied) {
                platform::MessageBox(this, res::LoadString(kProbeDeniedText), res::LoadString(121),
                                     platform::MB_OK | platform::MB_ICONEXCLAMATION);
                done(platform::IDCANCEL);
            } else {
                done(platform::IDOK);
            }
            break;
        default:
            break;
    }
}

void CSearchIpDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ends the dialog without waiting for the worker; foundAddress is still 0 if no free
        // address has been reported.
        done(platform::IDOK);
        return;
    }
    TemplateDialog::keyPressEvent(event);
}

void CSearchIpDlg::reject() {
    done(platform::IDCANCEL);
}

void CSearchIpDlg::done(int result) {
    if (!closed) {
        closed = true;
        OnDestroy();
    }
    TemplateDialog::done(result);
}

// Runs from done and again from the destructor, so each step has to bear repetition.
void CSearchIpDlg::OnDestroy() {
    animationTimer.stop();
    animation->clear();
    KillTimer(timerId);
    timerId = 0;
    if (worker) {
        worker->Stop();
    }
}

void CSearchIpDlg::NextFrame() {
    if (frames.empty()) {
        return;
    }
    animation->setPixmap(frames[frame]);
    frame = (frame + 1) % frames.size();
}

}  // namespace norvane::address
