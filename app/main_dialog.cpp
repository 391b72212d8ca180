#include "app/main_dialog.h"

#include <algorithm>

#include "app/control_ids.h"
#include "app/list_columns.h"
#include "protocol/cp932_text.h"
#include "protocol/host_conf_packet.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::app {

namespace {

const std::string kMainSection = "Main";
const std::string kPlacementValue = "Placement";
constexpr size_t kPlacementSize = 44;

// Counts bytes in code page 932, not in UTF-8: a kana is three bytes in UTF-8 but two here.
int Cp932Length(std::string_view utf8) {
    return static_cast<int>(protocol::Utf8ToCp932(utf8).size());
}

}  // namespace

CKESTRILDlg::CKESTRILDlg(const platform::WindowToolkit& toolkit)
    : toolkit(toolkit), deviceList(toolkit.list) {}

CKESTRILDlg::~CKESTRILDlg() {
    KillTickTimer();
}

bool CKESTRILDlg::OnInitDialog() {
    if (actions::CheckBrowser(option, toolkit.launcher, toolkit.boxes) == 0) {
        return false;
    }
    toolkit.controls.SetTitle(res::LoadString(res::kProductNameText));
    SetStatusText({});
    toolkit.frame.CaptureLayout();
    SetControlTextId(kReSearchButton, res::kReSearchText);
    SetControlTextId(kSettingButton, res::kSettingText);
    for (int id : kActionButtons) {
        EnableControl(id, false);
    }
    defaultLayout = 1;
    ApplyStoredPlacement();
    CreateColumns(kColumnPercentBase);
    StartSearch(kSearchTicks);
    return true;
}

void CKESTRILDlg::OnCommand(int id) {
    switch (id) {
        case kReSearchButton:
            OnReSearch();
            break;
        case kSettingButton: {
            int x = 0;
            int y = 0;
            toolkit.controls.ControlOrigin(kSettingButton, x, y);
            actions.OnSetting(x, y);
            break;
        }
        case kNasCallButton:
            actions.OnNasCall();
            break;
        case kConnectButton:
            actions.OnConnect();
            break;
        case kMountButton:
            actions.OnMount();
            break;
        default:
            break;
    }
}

void CKESTRILDlg::OnDblclkDeviceList(int x, int y) {
    // A disabled list takes no input, whatever reaches it.
    if (!toolkit.controls.IsControlEnabled(kDeviceList)) {
        return;
    }
    actions.OnDblclkDeviceList(x, y);
}

void CKESTRILDlg::OnListSelectionChanged() {
    const int row = SelectedRow();
    if (const std::optional<Chosen> now = ChosenAt(row)) {
        chosen = now;
        chosenHint = row;
    }
}

void CKESTRILDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == kDevicesChangedMessage) {
        OnDevicesChanged(wParam, lParam);
    } else if (message == protocol::CHostConf_Client::kSocketMessage) {
        OnReceive(wParam, lParam);
    }
}

void CKESTRILDlg::OnSysCommand(unsigned command) {
    if ((command & 0xFFF0) == kAboutCommand) {
        toolkit.frame.ShowAbout();
    }
}

void CKESTRILDlg::OnDestroy() {
    StorePlacement();
    SaveColumns();
}

// Dialog helpers

void CKESTRILDlg::EnableControl(int id, bool enable) {
    toolkit.controls.EnableControl(id, enable);
}

void CKESTRILDlg::SetControlText(int id, std::string_view text) {
    toolkit.controls.SetControlText(id, text);
}

void CKESTRILDlg::SetControlTextId(int id, int stringId) {
    SetControlText(id, res::LoadString(stringId));
}

void CKESTRILDlg::SetStatusText(std::string_view text) {
    SetControlText(kStatusLine, text);
}

void CKESTRILDlg::SetStatusTextId(int stringId) {
    SetControlTextId(kStatusLine, stringId);
}

int CKESTRILDlg::GetStatusText(std::string& text) const {
    text = toolkit.controls.ControlText(kStatusLine);
    return Cp932Length(text);
}

void CKESTRILDlg::SelectRow(int row) {
    toolkit.list.SelectRow(row);
}

int CKESTRILDlg::SelectedRow() const {
    return toolkit.list.SelectedRow();
}

// Search cycle

int CKESTRILDlg::StartSearch(int ticks) {
    deviceList.Clear();
    chosen.reset();
    if (!client.IsStarted() || !OpenEndpoint()) {
        return 0;
    }
    if (!client.Search(protocol::kAppliancePort, nullptr, nullptr)) {
        CloseEndpoint();
        return 0;
    }
    SetControlTextId(kReSearchButton, res::kStopSearchText);
    for (int id : kActionButtons) {
        EnableControl(id, false);
    }
    SetStatusTextId(res::kSearchingText);
    ticksLeft = ticks;
    StartTickTimer();
    return 1;
}

void CKESTRILDlg::StopSearch() {
    ticksLeft = 0;
    CloseEndpoint();
    SetStatusText({});
    SetControlTextId(kReSearchButton, res::kReSearchText);
}

void CKESTRILDlg::OnReSearch() {
    // ticksLeft doubles as the sign of a running search, so one button both starts and stops it.
    if (ticksLeft != 0) {
        StopSearch();
    } else {
        StartSearch(kSearchTicks);
    }
}

int CKESTRILDlg::OpenEndpoint() {
    endpointOpen = client.Open(&toolkit.target, kDevicesChangedMessage, 0, nullptr);
    return endpointOpen;
}

// Does nothing when no endpoint is open, so callers need not check. Closing also stops the ticks,
// which would otherwise go on without a socket to serve.
void CKESTRILDlg::CloseEndpoint() {
    if (endpointOpen == 0) {
        return;
    }
    client.Close();
    endpointOpen = 0;
    KillTickTimer();
}

void CKESTRILDlg::StartTickTimer() {
    KillTickTimer();
    tickTimer = toolkit.timer.StartTimer(kTickIntervalMs);
}

void CKESTRILDlg::KillTickTimer() {
    if (tickTimer != 0) {
        toolkit.timer.StopTimer(tickTimer);
        tickTimer = 0;
    }
}

void CKESTRILDlg::OnTimer(int) {
    KillTickTimer();
    const std::string_view dot = res::LoadString(res::kDotText);
    std::string status;
    const int statusLength = GetStatusText(status);
    if (addressSetting == 0) {
        if (ticksLeft > 0) {
            SetStatusText(status + std::string(dot));
            if (--ticksLeft == 0) {
                StopSearch();
                return;
            }
        } else {
            StopSearch();
            return;
        }
    } else {
        const int dots =
            std::max(0, statusLength - Cp932Length(res::LoadString(res::kSettingAddressText))) /
            std::max(1, Cp932Length(dot));
        if (dots < kMaxSettingDots) {
            SetStatusText(status + std::string(dot));
        } else {
            SetStatusTextId(res::kSettingAddressText);
        }
        client.Search(protocol::kAppliancePort, nullptr, nullptr);
    }
    StartTickTimer();
}

void CKESTRILDlg::BeginAddressSetting(const protocol::MacAddress& mac) {
    SetStatusTextId(res::kSettingAddressText);
    for (int id : kAddressSettingDisabled) {
        EnableControl(id, false);
    }
    SetControlTextId(kSettingButton, res::kAbortText);
    pendingMac = mac;
    addressSetting = 1;
    StartTickTimer();
}

void CKESTRILDlg::EndAddressSetting() {
    addressSetting = 0;
    CloseEndpoint();
    SetStatusText({});
    for (int id : kAddressSettingDisabled) {
        EnableControl(id, true);
    }
    SetControlTextId(kSettingButton, res::kSettingText);
}

// Device list

void CKESTRILDlg::CreateColumns(int percentBase) {
    deviceList.Clear();
    app::CreateColumns(toolkit.list, toolkit.profile, defaultLayout != 0, percentBase);
}

void CKESTRILDlg::SaveColumns() {
    app::SaveColumns(toolkit.list, toolkit.profile);
}

std::optional<CKESTRILDlg::Chosen> CKESTRILDlg::ChosenAt(int row) const {
    const std::vector<protocol::ListRowRef>& refs = rowRefs();
    if (row < 0 || static_cast<size_t>(row) >= refs.size()) {
        return std::nullopt;
    }
    const protocol::ListRowRef& ref = refs[static_cast<size_t>(row)];
    return Chosen{ref.recordKind, deviceList.Rows().RecordAt(ref).TableKey(ref.recordKind)};
}

int CKESTRILDlg::RowToSelect(int pendingRow) const {
    if (addressSetting != 0 && pendingRow != -1) {
        return pendingRow;
    }
    // Once the user has chosen an appliance, replies do not take the
    // selection away from it while it is listed.
    if (chosen) {
        const auto isChosen = [this](int row) {
            const std::optional<Chosen> at = ChosenAt(row);
            return at && at->recordKind == chosen->recordKind && at->key == chosen->key;
        };
        // A reply moves the chosen row by one at most, unless it is the
        // chosen appliance's own.
        for (int row : {chosenHint, chosenHint - 1, chosenHint + 1}) {
            if (isChosen(row)) {
                return chosenHint = row;
            }
        }
        const int rows = static_cast<int>(rowRefs().size());
        for (int row = 0; row < rows; ++row) {
            if (isChosen(row)) {
                return chosenHint = row;
            }
        }
    }
    return pendingRow == -1 ? 0 : pendingRow;
}

int CKESTRILDlg::OnDevicesChanged(uintptr_t, intptr_t) {
    std::optional<protocol::MacAddress> awaited;
    if (addressSetting != 0) {
        awaited = pendingMac;
    }
    deviceList.Follow({&client.Table(1), &client.Table(2), &client.Table(3)}, client.LastChange(),
                      awaited);
    const int pendingRow = deviceList.Rows().pendingRow;
    if (toolkit.list.RowCount() != 0) {
        SelectRow(RowToSelect(pendingRow));
        for (int id : kActionButtons) {
            EnableControl(id, true);
        }
    }
    if (addressSetting == 1 && pendingRow != -1) {
        EndAddressSetting();
    }
    return 0;
}

int CKESTRILDlg::OnReceive(uintptr_t, intptr_t) {
    client.ReceiveOne();
    return 0;
}

net::NetInfoSource& CKESTRILDlg::AdapterSource() {
    return adapterSource != nullptr ? *adapterSource : AddressSettingWindow::AdapterSource();
}

std::shared_ptr<address::EchoProber> CKESTRILDlg::Prober() {
    return prober ? prober : AddressSettingWindow::Prober();
}

void CKESTRILDlg::UseAdapters(net::NetInfoSource& source,
                              std::shared_ptr<address::EchoProber> given) {
    adapterSource = &source;
    prober = std::move(given);
}

// Placement

void CKESTRILDlg::ApplyStoredPlacement() {
    const std::optional<std::vector<uint8_t>> stored =
        toolkit.profile.GetBinary(kMainSection, kPlacementValue);
    if (!stored || stored->size() != kPlacementSize || !toolkit.frame.SetPlacement(*stored)) {
        return;
    }
    defaultLayout = 0;
}

void CKESTRILDlg::StorePlacement() {
    std::vector<uint8_t> placement;
    if (toolkit.frame.GetPlacement(placement)) {
        toolkit.profile.WriteBinary(kMainSection, kPlacementValue, placement);
    }
}

}  // namespace norvane::app
