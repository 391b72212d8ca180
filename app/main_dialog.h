#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/browser_choice.h"
#include "actions/device_action_window.h"
#include "actions/device_actions.h"
#include "app/device_list.h"
#include "platform/window_toolkit.h"
#include "protocol/discovery_client.h"
#include "protocol/list_row_ref.h"

namespace norvane::app {

struct CKESTRILDlgInspector;

// The main window's logic, template 102: the search cycle, the device list's
// rows and selection, the address-setting state and the handlers of the
// buttons; owns the discovery client. Toolkit-free: a toolkit's window owns
// it, gives it its controls (WindowToolkit) and forwards its input:
//   - start-up: OnInitDialog, once the controls exist; false ends the program;
//   - BN_CLICKED of buttons 1001, 1011, 1012, 1023, 1024: OnCommand;
//   - a left-button double click on the list: OnDblclkDeviceList with the
//     cursor's screen position;
//   - the user selecting a row (not SelectRow): OnListSelectionChanged;
//   - messages posted to the toolkit's target (1124, 1125): OnWindowMessage;
//   - ticks of its timers: OnTimer;
//   - the About item of the system menu: OnSysCommand(16);
//   - closing by button 1, Escape or the close box: OnDestroy, once.
// Everything runs on the window's thread.
class CKESTRILDlg : public actions::DeviceActionWindow {
public:
    static constexpr uint32_t kDevicesChangedMessage = 1124;
    static constexpr int kSearchTicks = 10;
    static constexpr int kTickIntervalMs = 1000;
    static constexpr int kMaxSettingDots = 15;
    static constexpr int kColumnPercentBase = 100;
    // The About item of the system menu.
    static constexpr unsigned kAboutCommand = 0x10;

    explicit CKESTRILDlg(const platform::WindowToolkit& toolkit);
    ~CKESTRILDlg() override;
    CKESTRILDlg(const CKESTRILDlg&) = delete;
    CKESTRILDlg& operator=(const CKESTRILDlg&) = delete;

    // The start-up; false when the browser check ends the program.
    bool OnInitDialog();
    void OnCommand(int id);
    void OnDblclkDeviceList(int x, int y);
    void OnListSelectionChanged();
    void OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void OnSysCommand(unsigned command);
    // Stores the placement and the columns.
    void OnDestroy();

    // Dialog helpers (UTF-8 texts).
    void EnableControl(int id, bool enable);
    void SetControlText(int id, std::string_view text);
    void SetControlTextId(int id, int stringId);
    void SetStatusText(std::string_view text);
    void SetStatusTextId(int stringId);
    // Its length in code page 932 bytes.
    int GetStatusText(std::string& text) const;
    void SelectRow(int row);
    int SelectedRow() const override;

    // Search cycle.
    int StartSearch(int ticks);
    void StopSearch() override;
    void OnReSearch();
    int OpenEndpoint() override;
    void CloseEndpoint() override;
    void StartTickTimer();
    void KillTickTimer();
    void OnTimer(int timerId);
    // The address-setting state: entered with the awaited hardware address
    // (text 114, the list and buttons disabled, button 1011 relabelled, the
    // tick timer (re)started), left by EndAddressSetting.
    void BeginAddressSetting(const protocol::MacAddress& pendingMac) override;
    void EndAddressSetting() override;
    bool IsSettingAddress() const override { return addressSetting != 0; }

    // Device list.
    void CreateColumns(int percentBase);
    void SaveColumns();
    int OnDevicesChanged(uintptr_t wParam, intptr_t lParam);
    int OnReceive(uintptr_t wParam, intptr_t lParam);
    const std::vector<protocol::ListRowRef>& rowRefs() const override {
        return deviceList.Rows().rowRefs;
    }
    const std::array<std::vector<protocol::DeviceRecord>, 3>& listedRecords() const override {
        return deviceList.Rows().listedRecords;
    }
    uint64_t ListGeneration() const override { return deviceList.Generation(); }
    bool WriteBackRecord(uint64_t generation, const protocol::ListRowRef& ref,
                         const protocol::DeviceRecord& original,
                         const protocol::DeviceRecord& edited) override {
        return deviceList.WriteBack(generation, ref, original, edited);
    }

    // What the actions and the address flow use of the window.
    protocol::CHostConf_Client& Client() override { return client; }
    const actions::COption& Option() const override { return option; }
    platform::MessageBoxes& Boxes() override { return toolkit.boxes; }
    platform::DialogRunner& Dialogs() override { return toolkit.dialogs; }
    platform::PopupMenu& Menu() override { return toolkit.menu; }
    platform::Launcher& Launcher() override { return toolkit.launcher; }
    // The adapters and echo requests of the address flow: this computer's
    // unless given (tests give fixed ones).
    net::NetInfoSource& AdapterSource() override;
    std::shared_ptr<address::EchoProber> Prober() override;
    void UseAdapters(net::NetInfoSource& source, std::shared_ptr<address::EchoProber> prober);

private:
    // Tests read the state of the search cycle through it
    // (tests/support/main_window_inspector.h); nothing else does.
    friend struct CKESTRILDlgInspector;

    // The appliance the user chose: its table and hardware address.
    struct Chosen {
        uint32_t recordKind;
        protocol::MacAddress key;
    };
    std::optional<Chosen> ChosenAt(int row) const;
    // The row of the rebuilt list to select, or -1 for none.
    int RowToSelect(int pendingRow) const;
    void ApplyStoredPlacement();
    void StorePlacement();

    platform::WindowToolkit toolkit;
    // 1 when no stored placement was applied at start.
    int defaultLayout = 0;
    int endpointOpen = 0;
    // 1 while a temporary address is being set; the awaited hardware address.
    int addressSetting = 0;
    protocol::MacAddress pendingMac{};
    int tickTimer = 0;
    int ticksLeft = 0;
    // The appliance the user selected since the search began.
    std::optional<Chosen> chosen;
    // Where it was last seen.
    mutable int chosenHint = -1;
    // How URLs are opened, decided at start-up.
    actions::COption option;
    net::NetInfoSource* adapterSource = nullptr;
    std::shared_ptr<address::EchoProber> prober;
    protocol::CHostConf_Client client;
    DeviceList deviceList;
    // The handlers of the action buttons and the list's double click.
    actions::CDeviceActions actions{*this};
};

}  // namespace norvane::app
