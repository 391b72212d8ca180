#include "platform/win32/dialog_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/template_dialog.h"

namespace norvane::platform::win32 {

namespace {

constexpr int kAboutTemplate = 100;
constexpr size_t kPlacementSize = 44;
static_assert(sizeof(WINDOWPLACEMENT) == kPlacementSize);

class AboutDialog : public TemplateDialog {
public:
    explicit AboutDialog(HWND owner) : TemplateDialog(kAboutTemplate, owner) {}

protected:
    void OnCommand(int id, int code) override {
        if (code == BN_CLICKED && (id == IDOK || id == IDCANCEL)) {
            EndDialog(id);
        }
    }
};

}  // namespace

RECT FitIntoArea(const RECT& rect, const RECT& area) {
    const LONG width = std::min(rect.right - rect.left, area.right - area.left);
    const LONG height = std::min(rect.bottom - rect.top, area.bottom - area.top);
    const LONG left = std::clamp(rect.left, area.left, area.right - width);
    const LONG top = std::clamp(rect.top, area.top, area.bottom - height);
    return RECT{left, top, left + width, top + height};
}

DialogFrame::DialogFrame(HWND dialog, std::vector<Anchor> anchors)
    : dialog(dialog), anchors(std::move(anchors)) {}

bool DialogFrame::GetPlacement(std::vector<uint8_t>& placement) const {
    WINDOWPLACEMENT current{};
    current.length = sizeof current;
    if (!GetWindowPlacement(dialog, &current)) {
        return false;
    }
    placement.resize(kPlacementSize);
    std::memcpy(placement.data(), &current, kPlacementSize);
    return true;
}

bool DialogFrame::SetPlacement(const std::vector<uint8_t>& placement) {
    if (placement.size() != kPlacementSize) {
        return false;
    }
    WINDOWPLACEMENT stored{};
    std::memcpy(&stored, placement.data(), kPlacementSize);
    stored.length = sizeof stored;
    // The normal rectangle is in workspace coordinates: the work area's.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&stored.rcNormalPosition, MONITOR_DEFAULTTONEAREST),
                         &monitor)) {
        return false;
    }
    const RECT work = monitor.rcWork;
    RECT normal = stored.rcNormalPosition;
    OffsetRect(&normal, work.left, work.top);
    normal = FitIntoArea(normal, work);
    OffsetRect(&normal, -work.left, -work.top);
    stored.rcNormalPosition = normal;
    return SetWindowPlacement(dialog, &stored) != FALSE;
}

void DialogFrame::CaptureLayout() {
    GetWindowRect(dialog, &startWindow);
    minimum = SIZE{startWindow.right - startWindow.left, startWindow.bottom - startWindow.top};
    kept.clear();
    for (const Anchor& anchor : anchors) {
        RECT rect{};
        if (HWND control = GetDlgItem(dialog, anchor.id);
            control && GetWindowRect(control, &rect)) {
            kept.push_back(Kept{anchor, rect});
        }
    }
}

void DialogFrame::Layout() {
    RECT now{};
    GetWindowRect(dialog, &now);
    const LONG dx = (now.right - now.left) - (startWindow.right - startWindow.left);
    const LONG dy = (now.bottom - now.top) - (startWindow.bottom - startWindow.top);
    for (const Kept& k : kept) {
        // In the window's frame: offsets from its top-left corner.
        RECT rect = k.start;
        OffsetRect(&rect, -startWindow.left, -startWindow.top);
        switch (k.anchor.horizontal) {
            case Anchor::Horizontal::Left:
                break;
            case Anchor::Horizontal::Right:
                OffsetRect(&rect, dx, 0);
                break;
            case Anchor::Horizontal::Stretch:
                rect.right += dx;
                break;
        }
        switch (k.anchor.vertical) {
            case Anchor::Vertical::Top:
                break;
            case Anchor::Vertical::Bottom:
                OffsetRect(&rect, 0, dy);
                break;
            case Anchor::Vertical::Stretch:
                rect.bottom += dy;
                break;
        }
        OffsetRect(&rect, now.left, now.top);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        MoveWindow(GetDlgItem(dialog, k.anchor.id), rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, TRUE);
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool DialogFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_SIZE && !kept.empty()) {
        if (wParam != SIZE_MINIMIZED) {
            Layout();
        }
        result = 0;
        return true;
    }
    if (message == WM_GETMINMAXINFO && minimum.cx != 0 && minimum.cy != 0) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
        result = 0;
        return true;
    }
    return false;
}

void DialogFrame::ShowAbout() {
    AboutDialog(dialog).DoModal();
}

}  // namespace norvane::platform::win32
