#pragma once

#include <QSize>
#include <memory>

#include "actions/qt/desktop_launcher.h"
#include "address/qt/qt_dialog_runner.h"
#include "app/control_ids.h"
#include "app/main_dialog.h"
#include "app/qt/anchored_layout.h"
#include "app/qt/device_list_control.h"
#include "platform/qt/profile.h"
#include "platform/qt/qt_message_target.h"
#include "platform/qt/template_dialog.h"
#include "platform/window_frame.h"

class QTreeView;

namespace norvane::app {

class DeviceListModel;
class DeviceListView;
class DeviceSortProxy;

// Template 102 drawn with Qt: the device list, the status line and six
// buttons, around the window's logic (Core()), to which it forwards its
// input, messages and ticks.
class MainWindow : public platform::TemplateDialog, public platform::WindowFrame {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // OnInitDialog, then the modal loop; kIdCancel when start-up ended it.
    int DoModal();
    bool OnInitDialog() { return core->OnInitDialog(); }

    CKESTRILDlg& Core() { return *core; }
    const CKESTRILDlg& Core() const { return *core; }
    QTreeView* List() const;
    QSize MinimumSize() const { return layout.MinimumSize(); }

    // WindowFrame.
    bool GetPlacement(std::vector<uint8_t>& placement) const override;
    bool SetPlacement(const std::vector<uint8_t>& placement) override;
    void CaptureLayout() override;
    void ShowAbout() override;

    // Every way of closing ends here: the placement and columns are stored.
    void done(int result) override;

protected:
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnTimer(int timerId) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnSize();

    DeviceListView* list = nullptr;
    DeviceListModel* model = nullptr;
    // Between the list and the model: the view's rows as a header click
    // sorts them. Row numbers outside the view are the model's.
    DeviceSortProxy* proxy = nullptr;
    std::unique_ptr<DeviceListControl> listControl;
    platform::QtMessageTarget messageTarget{this};
    platform::Profile profile;
    actions::DesktopLauncher launcher{this};
    address::QtDialogRunner dialogs;
    AnchoredLayout layout{{{kCloseButton, false},
                           {kReSearchButton, false},
                           {kSettingButton, false},
                           {kNasCallButton, true},
                           {kConnectButton, true},
                           {kMountButton, false}},
                          kDeviceList,
                          kStatusLine};
    // Declared last: it goes first, before what it uses.
    std::unique_ptr<CKESTRILDlg> core;
    bool destroyed = false;
};

}  // namespace norvane::app
