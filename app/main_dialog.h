#pragma once

#include <QSize>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actions/browser_choice.h"
#include "actions/device_action_window.h"
#include "actions/device_actions.h"
#include "address/temporary_address.h"
#include "app/anchored_layout.h"
#include "app/device_list_model.h"
#include "app/device_list_view.h"
#include "platform/qt/qt_message_target.h"
#include "platform/qt/template_dialog.h"
#include "protocol/discovery_client.h"
#include "protocol/list_row_ref.h"

class QTreeView;

namespace norvane::app {

class DeviceSortProxy;

struct CKESTRILDlgInspector;

// The main window, template 102: the device list, the status line and six
// buttons; owns the discovery client and the rows shown.
class CKESTRILDlg : public platform::TemplateDialog, public actions::DeviceActionWindow {
public:
    // Controls of template 102.
    static constexpr int kCloseButton = 1;
    static constexpr int kDeviceList = 1000;
    static constexpr int kReSearchButton = 1001;
    static constexpr int kStatusLine = 1002;
    static constexpr int kSettingButton = 1011;
    static constexpr int kNasCallButton = 1012;
    static constexpr int kConnectButton = 1023;
    static constexpr int kMountButton = 1024;
    static constexpr std::array<int, 4> kActionButtons = {kSettingButton, kNasCallButton,
                                                          kConnectButton, kMountButton};

    // Texts of the string table.
    static constexpr int kAboutItemText = 101;
    static constexpr int kReSearchText = 106;
    static constexpr int kStopSearchText = 107;
    static constexpr int kSearchingText = 108;
    static constexpr int kDotText = 109;
    static constexpr int kSettingAddressText = 114;
    static constexpr int kSettingText = 115;
    static constexpr int kProductNameText = 121;

    static constexpr uint32_t kDevicesChangedMessage = 1124;
    static constexpr int kSearchTicks = 10;
    static constexpr int kTickIntervalMs = 1000;
    static constexpr uint16_t kDevicePort = 2010;
    static constexpr int kMaxSettingDots = 15;
    static constexpr int kColumnPercentBase = 100;
    // The About item of the system menu.
    static constexpr unsigned kAboutCommand = 0x10;

    explicit CKESTRILDlg(QWidget* parent = nullptr);
    ~CKESTRILDlg() override;

    // OnInitDialog, then the modal loop; IDCANCEL when start-up ended it.
    int DoModal();
    // The start-up; false when the browser check ends the program.
    bool OnInitDialog();

    // Dialog helpers on the status line (UTF-8 texts).
    void SetStatusText(std::string_view text);
    void SetStatusTextId(int stringId);
    // Its length in code page 932 bytes.
    int GetStatusText(std::string& text) const;
    void SelectRow(int row);
    // The selected row, or -1.
    int SelectedRow() const override;

    // Search cycle.
    int StartSearch(int ticks);
    void StopSearch() override;
    void OnReSearch();
    int OpenEndpoint() override;
    void CloseEndpoint() override;
    void StartTickTimer();
    void KillTickTimer();
    void OnTimer(int timerId) override;
    void EndAddressSetting() override;

    // What the temporary address flow needs of the window.
    platform::TemplateDialog& Window() override { return *this; }
    protocol::CHostConf_Client& Client() override { return client; }
    void BeginAddressSetting(const protocol::MacAddress& mac) override;

    // What the device actions need of the window.
    bool IsSettingAddress() const override { return addressSetting != 0; }
    const actions::COption& Option() const override { return option; }

    // Device list.
    void CreateColumns(int percentBase);
    void SaveColumns();
    int OnDevicesChanged(uintptr_t wParam, intptr_t lParam);
    int OnReceive(uintptr_t wParam, intptr_t lParam);
    const std::vector<protocol::ListRowRef>& rowRefs() const override {
        return model->Rows().rowRefs;
    }
    const std::array<std::vector<protocol::DeviceRecord>, 3>& listedRecords() const {
        return model->Rows().listedRecords;
    }
    // For edits in place (the temporary address flow); they last until the
    // next devices-changed message.
    std::array<std::vector<protocol::DeviceRecord>, 3>& listedRecords() override {
        return model->MutableListedRecords();
    }
    QTreeView* List() const { return list; }

    // Layout.
    void CaptureLayout();
    void OnSize();
    QSize MinimumSize() const { return layout.MinimumSize(); }

    void OnSysCommand(unsigned command);
    void OnDestroy();
    // Every way of closing ends here: the placement and columns are stored.
    void done(int result) override;

protected:
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Tests read the state of the search cycle through it
    // (tests/gui/main_window_inspector.h); nothing else does.
    friend struct CKESTRILDlgInspector;

    void ApplyStoredPlacement();
    void StorePlacement();

    // 1 when no stored placement was applied at start.
    int defaultLayout = 0;
    int endpointOpen = 0;
    // 1 while a temporary address is being set; the awaited hardware address.
    int addressSetting = 0;
    protocol::MacAddress pendingMac{};
    int tickTimer = 0;
    int ticksLeft = 0;
    // How URLs are opened, decided at start-up.
    actions::COption option;
    // Declared before the client, which posts to it and must go first.
    platform::QtMessageTarget messageTarget{this};
    protocol::CHostConf_Client client;
    // The handlers of the action buttons and the list's double click.
    actions::CDeviceActions actions{*this};

    DeviceListView* list = nullptr;
    DeviceListModel* model = nullptr;
    // Between the list and the model: the view's rows as a header click
    // sorts them. Row numbers outside the view are the model's.
    DeviceSortProxy* proxy = nullptr;
    AnchoredLayout layout{{{kCloseButton, false},
                           {kReSearchButton, false},
                           {kSettingButton, false},
                           {kNasCallButton, true},
                           {kConnectButton, true},
                           {kMountButton, false}},
                          kDeviceList,
                          kStatusLine};
};

}  // namespace norvane::app
