/*
 * Builds the main window around its device list, runs timed searches through the discovery client
 * and stores placement and columns on closing. DoModal runs OnInitDialog, which lays the window
 * out and calls StartSearch; that opens the endpoint, sends a request and arms the tick timer.
 * Replies come back through OnWindowMessage: a socket message reads a reply, a devices-changed
 * message makes the model follow the client's tables. ticksLeft, endpointOpen and addressSetting
 * are shared by these steps and decide what a tick or a change does.
 */
#include "app/main_dialog.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <optional>

#include "app/about_dialog.h"
#include "app/app_icon.h"
#include "app/device_list_tools.h"
#include "app/device_sort_proxy.h"
#include "app/list_columns.h"
#include "app/window_placement.h"
#include "platform/message_box.h"
#include "platform/qt/profile.h"
#include "platform/qt/qt_text.h"
#include "protocol/cp932_text.h"
#include "res/string_table.h"

namespace norvane::app {

using platform::FromUtf8;

namespace {

const QString kMainSection = QStringLiteral("Main");
const QString kPlacementValue = QStringLiteral("Placement");

// Counts bytes in code page 932, not in UTF-8: a kana is three bytes in UTF-8 but two here.
int Cp932Length(std::string_view utf8) {
    return static_cast<int>(protocol::Utf8ToCp932(utf8).size());
}

QPushButton* Button(const QString& text) {
    return new QPushButton(text);
}

}  // namespace

CKESTRILDlg::CKESTRILDlg(QWidget* parent) : TemplateDialog(parent, 369, 183) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(AppIcon());

    auto* close = AddControl(kCloseButton, Button(QStringLiteral("閉じる(&X)")), 312, 160, 52, 17);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    model = new DeviceListModel(this);
    list = AddControl(kDeviceList, new DeviceListView, 5, 3, 359, 135);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // PreventContextMenu keeps a right click on the list from passing up to contextMenuEvent,
    // which would open the About menu there.
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    QHeaderView* header = list->header();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setSectionsClickable(false);
    // A minimum of 0 lets a column be dragged shut.
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowColumnMenu(*list, position, this); });
    proxy = new DeviceSortProxy(this);
    new DeviceListTools(list, proxy);

    auto* reSearch =
        AddControl(kReSearchButton, Button(QStringLiteral("再検索(&R)")), 244, 160, 55, 17);
    connect(reSearch, &QPushButton::clicked, this, [this] { OnReSearch(); });
    AddControl(kSettingButton, Button(QStringLiteral("設定(&S)")), 184, 160, 55, 17);
    AddControl(kMountButton, Button(QStringLiteral("マウント(&M)")), 124, 160, 55, 17);
    AddControl(kConnectButton, Button(QStringLiteral("接続(&C)")), 64, 160, 55, 17);
    AddControl(kNasCallButton, Button(QStringLiteral("ナスコール(&N)")), 4, 160, 55, 17);

    auto* status = AddControl(kStatusLine, new QLabel, 5, 144, 359, 11);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->setTextFormat(Qt::PlainText);

    // Comes after all AddControl calls, since the handlers need controls that already exist.
    actions.WireControls();
}

CKESTRILDlg::~CKESTRILDlg() {
    KillTickTimer();
}

// When OnInitDialog fails, exec is not reached and so done does not run: the stored placement and
// columns stay as they were.
int CKESTRILDlg::DoModal() {
    if (!OnInitDialog()) {
        return platform::IDCANCEL;
    }
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

bool CKESTRILDlg::OnInitDialog() {
    if (actions::CheckBrowser(option, this) == 0) {
        return false;
    }
    setWindowTitle(FromUtf8(res::LoadString(kProductNameText)));
    SetStatusText({});
    // Has to come before ApplyStoredPlacement, whose OnSize call applies the layout captured here.
    CaptureLayout();
    SetControlTextId(kReSearchButton, kReSearchText);
    SetControlTextId(kSettingButton, kSettingText);
    // These buttons act on a listed device, so they stay off until OnDevicesChanged has a row to
    // select.
    for (int id : kActionButtons) {
        EnableControl(id, false);
    }
    // Assume no stored placement; ApplyStoredPlacement clears the flag when it finds one, and
    // CreateColumns reads the outcome. The three steps depend on this order.
    defaultLayout = 1;
    ApplyStoredPlacement();
    CreateColumns(kColumnPercentBase);
    // The result is not used: the window opens even if the search could not start, and ticksLeft
    // is then still 0, so the search button tries again.
    StartSearch(kSearchTicks);
    return true;
}

void CKESTRILDlg::SetStatusText(std::string_view text) {
    SetControlText(kStatusLine, text);
}

void CKESTRILDlg::SetStatusTextId(int stringId) {
    SetControlTextId(kStatusLine, stringId);
}

int CKESTRILDlg::GetStatusText(std::string& text) const {
    text = ControlText(kStatusLine);
    return Cp932Length(text);
}

void CKESTRILDlg::SelectRow(int row) {
    list->setFocus();
    // The row is the model's, so it is mapped to the view's sorted order first. A row that is not
    // there leaves the selection alone, though the list has already taken the focus.
    const QModelIndex index = proxy->index(proxy->ViewRow(row), 0);
    if (!index.isValid()) {
        return;
    }
    // The list is not scrolled to the row; the user's own moves still
    // scroll it.
    list->setAutoScroll(false);
    list->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->setAutoScroll(true);
}

int CKESTRILDlg::SelectedRow() const {
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // Mapped back to the model's row, the numbering that rowRefs uses.
    return selected.isEmpty() ? -1 : proxy->SourceRow(selected.first().row());
}

// Search cycle

int CKESTRILDlg::StartSearch(int ticks) {
    // Emptied before the checks below, so a search that fails to start also leaves an empty list.
    // The result is 0 for a failed start and 1 for a running search.
    model->Clear();
    if (!client.IsStarted() || !OpenEndpoint()) {
        return 0;
    }
    if (!client.Search(kDevicePort, nullptr, nullptr)) {
        // Undo OpenEndpoint, so that endpointOpen does not claim a search that was never sent.
        CloseEndpoint();
        return 0;
    }
    SetControlTextId(kReSearchButton, kStopSearchText);
    for (int id : kActionButtons) {
        EnableControl(id, false);
    }
    SetStatusTextId(kSearchingText);
    // With kSearchTicks = 10 and ticks of 1000 ms the search lasts about ten seconds.
    ticksLeft = ticks;
    StartTickTimer();
    return 1;
}

// Ends the search but keeps the rows found so far, and leaves the action buttons as
// OnDevicesChanged set them.
void CKESTRILDlg::StopSearch() {
    ticksLeft = 0;
    CloseEndpoint();
    SetStatusText({});
    SetControlTextId(kReSearchButton, kReSearchText);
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
    endpointOpen = client.Open(&messageTarget, kDevicesChangedMessage, 0, nullptr);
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
    // Drop a pending timer first; overwriting its id would leave it running with no way to kill
    // it.
    KillTickTimer();
    tickTimer = SetTimer(kTickIntervalMs);
}

void CKESTRILDlg::KillTickTimer() {
    if (tickTimer != 0) {
        KillTimer(tickTimer);
        tickTimer = 0;
    }
}

// Each timer is used for one tick: it is killed on entry and armed again at the end, so the early
// returns end the cycle. During a search the tick counts down; during address setting it repeats
// the request and has no countdown.
void CKESTRILDlg::OnTimer(int) {
    KillTickTimer();
    const std::string_view dot = res::LoadString(kDotText);
    std::string status;
    const int statusLength = GetStatusText(status);
    if (addressSetting == 0) {
        if (ticksLeft > 0) {
            SetStatusText(status + std::string(dot));
            // The tick that reaches 0 stops at once, and StopSearch wipes the dot just added.
            if (--ticksLeft == 0) {
                StopSearch();
                return;
            }
        } else {
            StopSearch();
            return;
        }
    } else {
        // The dots are counted from the text itself. If the base text had 20 bytes and the dot 1,
        // a status of 35 bytes would give 15, which is not below kMaxSettingDots, so the text
        // starts over without dots. The outer max covers a status shorter than the base text, the
        // inner one a division by zero when the dot text is empty.
        const int dots =
            std::max(0, statusLength - Cp932Length(res::LoadString(kSettingAddressText))) /
            std::max(1, Cp932Length(dot));
        if (dots < kMaxSettingDots) {
            SetStatusText(status + std::string(dot));
        } else {
            SetStatusTextId(kSettingAddressText);
        }
        client.Search(kDevicePort, nullptr, nullptr);
    }
    StartTickTimer();
}

// From here on OnTimer repeats the search and OnDevicesChanged looks for this hardware address,
// until EndAddressSetting.
void CKESTRILDlg::BeginAddressSetting(const protocol::MacAddress& mac) {
    pendingMac = mac;
    addressSetting = 1;
    StartTickTimer();
}

void CKESTRILDlg::EndAddressSetting() {
    addressSetting = 0;
    CloseEndpoint();
    SetStatusText({});
    // The setting button is not in this list; it only gets its usual text back below.
    for (int id : {kDeviceList, kReSearchButton, kNasCallButton, kConnectButton, kMountButton}) {
        EnableControl(id, true);
    }
    SetControlTextId(kSettingButton, kSettingText);
}

// Device list

void CKESTRILDlg::CreateColumns(int percentBase) {
    model->Clear();
    RestoreColumns(*list, defaultLayout != 0, percentBase);
}

void CKESTRILDlg::SaveColumns() {
    StoreColumns(*list);
}

int CKESTRILDlg::OnDevicesChanged(uintptr_t, intptr_t) {
    // Stays empty outside address setting, so that a pendingMac left from an earlier run is not
    // looked for.
    std::optional<protocol::MacAddress> awaited;
    if (addressSetting != 0) {
        awaited = pendingMac;
    }
    list->BeforeRowsChange();
    model->Follow({&client.Table(1), &client.Table(2), &client.Table(3)}, client.LastChange(),
                  awaited);
    const int pendingRow = model->Rows().pendingRow;
    if (model->rowCount() != 0) {
        // A pendingRow of -1 means the awaited device is not listed; the first model row is
        // selected instead.
        SelectRow(pendingRow == -1 ? 0 : pendingRow);
        for (int id : kActionButtons) {
            EnableControl(id, true);
        }
    }
    // The awaited device has answered, so the repeated requests can end. This comes after the
    // selection, which leaves that device's row selected.
    if (addressSetting == 1 && pendingRow != -1) {
        EndAddressSetting();
    }
    return 0;
}

int CKESTRILDlg::OnReceive(uintptr_t, intptr_t) {
    client.ReceiveOne();
    return 0;
}

void CKESTRILDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == kDevicesChangedMessage) {
        OnDevicesChanged(wParam, lParam);
    } else if (message == protocol::CHostConf_Client::kSocketMessage) {
        OnReceive(wParam, lParam);
    }
}

// Layout and placement

void CKESTRILDlg::CaptureLayout() {
    layout.Capture(*this);
    setMinimumSize(layout.MinimumSize());
}

void CKESTRILDlg::OnSize() {
    layout.Apply(*this);
    update();
}

void CKESTRILDlg::resizeEvent(QResizeEvent* event) {
    TemplateDialog::resizeEvent(event);
    OnSize();
}

void CKESTRILDlg::ApplyStoredPlacement() {
    const platform::Profile profile;
    const std::optional<QByteArray> stored = profile.GetBinary(kMainSection, kPlacementValue);
    const std::optional<WindowPlacement> placement =
        stored ? WindowPlacement::Decode(*stored) : std::nullopt;
    // A missing value and one that Decode rejects are treated alike: the template's size stays and
    // defaultLayout remains 1.
    if (!placement) {
        return;
    }
    ApplyPlacement(*this, *placement, [this] { OnSize(); });
    defaultLayout = 0;
}

void CKESTRILDlg::StorePlacement() {
    WindowPlacement placement;
    const bool restored = !isMaximized() && !isMinimized();
    // While maximised or minimised, geometry() is not the size to return to; normalGeometry() is.
    placement.normal = restored ? geometry() : normalGeometry();
    // Minimised is tested first because a window can carry both states at once; it is then stored
    // as minimised.
    placement.showCommand = isMinimized()   ? WindowPlacement::ShowMinimized
                            : isMaximized() ? WindowPlacement::ShowMaximized
                                            : WindowPlacement::ShowNormal;
    platform::Profile profile;
    profile.WriteBinary(kMainSection, kPlacementValue, placement.Encode());
}

void CKESTRILDlg::OnDestroy() {
    StorePlacement();
    SaveColumns();
}

void CKESTRILDlg::done(int result) {
    // Stored before the base class hides the dialog and ends exec, while the window state is still
    // the one the user left.
    OnDestroy();
    TemplateDialog::done(result);
}

// About box

void CKESTRILDlg::OnSysCommand(unsigned command) {
    // The low four bits of a system command are reserved for the system and masked off: 0x13 still
    // matches 0x10.
    if ((command & 0xFFF0) == kAboutCommand) {
        CAboutDlg about(this);
        about.exec();
    }
}

void CKESTRILDlg::contextMenuEvent(QContextMenuEvent* event) {
    const std::string_view text = res::LoadString(kAboutItemText);
    if (text.empty()) {
        return;
    }
    QMenu menu(this);
    QAction* about = menu.addAction(FromUtf8(text));
    // exec returns null when the menu is dismissed, which cannot equal the About action.
    if (menu.exec(event->globalPos()) == about) {
        OnSysCommand(kAboutCommand);
    }
}

}  // namespace norvane::app
