#pragma once

#include "platform/win32/windows_api.h"

#include <chrono>
#include <memory>

#include "app/main_dialog.h"
#include "app/win32/device_report_list.h"
#include "app/win32/list_tools.h"
#include "platform/win32/dialog_frame.h"
#include "platform/win32/launcher.h"
#include "platform/win32/registry_profile.h"
#include "platform/win32/template_dialog.h"

namespace norvane::app {

// Template 102 on Win32: the device list, the status line and six buttons
// around the window's logic (Core()), to which it forwards its input,
// messages and ticks. The logic is made once the controls exist.
class MainWindow : public platform::win32::TemplateDialog, public platform::WindowFrame {
public:
    MainWindow();
    ~MainWindow() override;

    // Null before the dialog is shown and after the start-up ended it.
    CKESTRILDlg* Core() { return core.get(); }

    // WindowFrame: the dialog's frame. A placement stored as shown normally
    // is applied before the first showing without showing the window: the
    // dialog shows itself once started, and under Wine an early showing
    // waits for the X server ahead of the first frame.
    bool GetPlacement(std::vector<uint8_t>& placement) const override;
    bool SetPlacement(const std::vector<uint8_t>& placement) override;
    void CaptureLayout() override;
    void ShowAbout() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int timerId) override;
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnDestroy() override;
    void OnBurst(Burst burst) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // Every way of closing ends here: the placement and columns are stored
    // while the window still stands.
    void Close(int result);
    void AddAboutItem();
    void OnListNotify(const NMHDR& header);

    platform::win32::RegistryProfile profile;
    std::unique_ptr<DeviceReportList> list;
    std::chrono::steady_clock::time_point listDrawn{};
    std::unique_ptr<ListTools> listTools;
    std::unique_ptr<platform::win32::DialogFrame> frame;
    std::unique_ptr<platform::win32::Win32Launcher> launcher;
    // Declared last: it goes first, before what it uses.
    std::unique_ptr<CKESTRILDlg> core;
    bool destroyed = false;
};

}  // namespace norvane::app
