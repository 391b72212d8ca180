#include "address/search_ip_dialog.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "platform/message_box.h"
#include "protocol/device_record.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::address {

namespace {

// Milliseconds on a 32-bit counter that wraps, as the tick count does.
uint32_t TickCount() {
    // The steady clock is not set back. Unsigned subtraction of two readings stays right over the
    // wrap: from 0xFFFFFFF0 to 0x00000010 is 32 ms.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

std::string FormatWithAddress(int formatId, uint32_t a) {
    const std::string format(res::LoadString(formatId));
    const int octets[] = {static_cast<int>(a >> 24), static_cast<int>(a >> 16 & 0xFF),
                          static_cast<int>(a >> 8 & 0xFF), static_cast<int>(a & 0xFF)};
    const int size =
        std::snprintf(nullptr, 0, format.c_str(), octets[0], octets[1], octets[2], octets[3]);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), octets[0], octets[1], octets[2],
                  octets[3]);
    return text;
}

CSearchIpDlg::CSearchIpDlg(int mode, uint32_t address, uint32_t mask, int attempts, int timeoutMs,
                           platform::DialogRunner& dialogs, std::shared_ptr<EchoProber> prober)
    : params(MakeSearchParams(mode, address, mask, attempts, timeoutMs)),
      dialogs(dialogs),
      prober(std::move(prober)) {
    params.notifyMessage = kProgressMessage;
    expectedMs = static_cast<uint32_t>(attempts) * static_cast<uint32_t>(timeoutMs);
}

CSearchIpDlg::~CSearchIpDlg() {
    if (worker) {
        // A worker still probing after the wait keeps itself alive and
        // posts nothing more.
        worker->Stop();
        worker->WaitAndRelease(kWorkerWait);
        worker.reset();
    }
}

int CSearchIpDlg::DoModal() {
    const int result = dialogs.DoModal(kTemplate, *this);
    toolkit.reset();
    return result;
}

void CSearchIpDlg::OnInitDialog(const platform::DialogToolkit& given) {
    toolkit.emplace(given);
    platform::DialogControls& controls = toolkit->controls;
    controls.PlayAnimation(kAnimation, true);
    params.notifyWindow = &toolkit->target;
    if (params.mode == kFindFreeAddress) {
        controls.SetControlText(kMessage, res::LoadString(res::kSearchingFreeText));
    } else if (params.mode == kCheckAddress) {
        controls.SetControlText(kMessage, FormatWithAddress(res::kCheckingFormat, params.address));
    }
    controls.SetControlText(kCandidate, "");
    controls.SetProgress(kProgress, 0);
    try {
        worker = std::make_shared<CSearchIpThread>(params, prober);
    } catch (const std::bad_alloc&) {
        End(platform::kIdCancel);
        return;
    }
    // A thread that does not start sends nothing: the user cancels.
    worker->CreateThread();
    timerId = toolkit->timer.StartTimer(kTickTimerMs);
}

void CSearchIpDlg::OnCommand(int id) {
    if (id == platform::kIdOk || id == platform::kIdCancel) {
        End(id);
    }
}

void CSearchIpDlg::OnTimer(int id) {
    if (closed || id != timerId) {
        return;
    }
    toolkit->timer.StopTimer(timerId);
    const uint32_t elapsed = TickCount() - startTick;
    // Attempts or time-out 0: nothing to wait for, the bar is full.
    uint32_t percent = expectedMs == 0 ? 100 : elapsed * 100 / expectedMs;
    if (percent > 100) {
        percent = 100;
    }
    toolkit->controls.SetProgress(kProgress, static_cast<int>(percent));
    timerId = toolkit->timer.StartTimer(kTickTimerMs);
}

void CSearchIpDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != kProgressMessage || closed) {
        return;
    }
    const auto value = static_cast<uint32_t>(lParam);
    switch (wParam) {
        case kProgressProbing:
            startTick = TickCount();
            toolkit->controls.SetProgress(kProgress, 0);
            toolkit->controls.SetControlText(kCandidate, protocol::DottedAddress(value));
            break;
        case kProgressFree:
            toolkit->controls.SetProgress(kProgress, 100);
            foundAddress = value;
            foundMask = params.subnetMask;
            break;
        case kProgressProbeDenied:
            probeDenied = true;
            break;
        case kProgressFinished:
            if (probeDenied) {
                toolkit->boxes.ShowMessage(res::LoadString(res::kProbeDeniedText),
                                           res::LoadString(res::kProductNameText),
                                           platform::kMbOk | platform::kMbIconExclamation);
                End(platform::kIdCancel);
            } else {
                End(platform::kIdOk);
            }
            break;
        default:
            break;
    }
}

void CSearchIpDlg::End(int result) {
    OnDestroy();
    toolkit->controls.EndDialog(result);
}

void CSearchIpDlg::OnDestroy() {
    if (closed) {
        return;
    }
    closed = true;
    toolkit->controls.PlayAnimation(kAnimation, false);
    toolkit->timer.StopTimer(timerId);
    timerId = 0;
    if (worker) {
        worker->Stop();
    }
}

}  // namespace norvane::address
