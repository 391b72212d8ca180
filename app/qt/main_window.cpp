/*
 * Builds the main window's controls and connects them to the core object, which holds the logic.
 * Button clicks, list selections, double clicks, messages and timer ticks are passed on to the
 * core, which in turn works on the window through the interfaces handed to it in the constructor.
 * The window itself handles layout on resizing, converts its placement to and from bytes, and
 * shows the menu that leads to the about box. Closing runs through done(), which tells the core
 * once before the dialog ends.
 */
#include "app/qt/main_window.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

#include "app/qt/about_dialog.h"
#include "app/qt/app_icon.h"
#include "app/qt/column_menu.h"
#include "app/qt/device_list_model.h"
#include "app/qt/device_list_tools.h"
#include "app/qt/device_list_view.h"
#include "app/qt/device_sort_proxy.h"
#include "app/qt/window_placement.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "res/string_table.h"
#include "res/text_ids.h"

namespace norvane::app {

using platform::FromUtf8;

namespace {

QPushButton* Button(const QString& text) {
    return new QPushButton(text);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : TemplateDialog(parent, 369, 183) {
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
    // Sorting, header clicks and the menu policy set here hold only until DeviceListTools is made
    // below, which turns sorting and clicks on and switches the list to a custom menu.
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::PreventContextMenu);
    QHeaderView* header = list->header();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowColumnMenu(*list, position, this); });
    proxy = new DeviceSortProxy(this);
    // Owned by the list, which it takes as its QObject parent, so no pointer is kept. It must
    // follow list->setModel(model), whose model becomes the proxy's source. It also gives the view
    // a new selection model, so whatever ties itself to the selection has to come later.
    new DeviceListTools(list, proxy);
    listControl = std::make_unique<DeviceListControl>(*list, *model, *proxy);
    // The list's own double-click signal needs a row under the cursor; the
    // handler acts on the selected row wherever the click lands.
    list->viewport()->installEventFilter(this);

    AddControl(kReSearchButton, Button(QStringLiteral("再検索(&R)")), 244, 160, 55, 17);
    AddControl(kSettingButton, Button(QStringLiteral("設定(&S)")), 184, 160, 55, 17);
    AddControl(kMountButton, Button(QStringLiteral("マウント(&M)")), 124, 160, 55, 17);
    AddControl(kConnectButton, Button(QStringLiteral("接続(&C)")), 64, 160, 55, 17);
    AddControl(kNasCallButton, Button(QStringLiteral("ナスコール(&N)")), 4, 160, 55, 17);
    for (int id : {int{kReSearchButton}, int{kSettingButton}, int{kMountButton},
                   int{kConnectButton}, int{kNasCallButton}}) {
        // The id is captured by value, so each button reports its own. The core is looked up at
        // the click, which is why connecting before it exists works. The close button is not among
        // these: it accepts the dialog directly.
        connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this,
                [this, id] { core->OnCommand(id); });
    }

    auto* status = AddControl(kStatusLine, new QLabel, 5, 144, 359, 11);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Keeps a status text containing markup characters from being shown as rich text.
    status->setTextFormat(Qt::PlainText);

    // Comes after the list control, which is dereferenced here.
    core = std::make_unique<CKESTRILDlg>(platform::WindowToolkit{*this, *listControl, *this, *this,
                                                                 *this, messageTarget, profile,
                                                                 launcher, *this, dialogs});
    // Set only once the core exists, as the handler calls it without a check.
    listControl->SetUserSelectionHandler([this] { core->OnListSelectionChanged(); });
}

MainWindow::~MainWindow() {
    core.reset();
}

int MainWindow::DoModal() {
    if (!OnInitDialog()) {
        return platform::kIdCancel;
    }
    // The close button's accept gives kIdOk; any other result of the loop gives kIdCancel.
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

QTreeView* MainWindow::List() const {
    return list;
}

void MainWindow::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    core->OnWindowMessage(message, wParam, lParam);
}

void MainWindow::OnTimer(int timerId) {
    core->OnTimer(timerId);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The list's left-button double click only; a disabled list takes none.
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && list->isEnabled()) {
        // The core gets the cursor's global screen position, not one relative to the list.
        const QPoint cursor = QCursor::pos();
        core->OnDblclkDeviceList(cursor.x(), cursor.y());
    }
    // Never consumes the event, so the view still handles the double click itself.
    return false;
}

// Frame

void MainWindow::CaptureLayout() {
    layout.Capture(*this);
    setMinimumSize(layout.MinimumSize());
}

void MainWindow::OnSize() {
    layout.Apply(*this);
    update();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    TemplateDialog::resizeEvent(event);
    OnSize();
}

// Bytes that do not decode leave the window as it is and return false. OnSize is handed on so that
// the controls can be laid out for the restored size.
bool MainWindow::SetPlacement(const std::vector<uint8_t>& bytes) {
    const std::optional<WindowPlacement> placement = WindowPlacement::Decode(QByteArray(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    if (!placement) {
        return false;
    }
    ApplyPlacement(*this, *placement, [this] { OnSize(); });
    return true;
}

bool MainWindow::GetPlacement(std::vector<uint8_t>& bytes) const {
    WindowPlacement placement;
    // A maximised or minimised window stores the rectangle it would return to, with its state kept
    // separately: one maximised from 800x600 is stored as 800x600 plus ShowMaximized.
    const bool restored = !isMaximized() && !isMinimized();
    placement.normal = restored ? geometry() : normalGeometry();
    // Minimised is tested first because a window minimised while maximised can report both states.
    placement.showCommand = isMinimized()   ? WindowPlacement::ShowMinimized
                            : isMaximized() ? WindowPlacement::ShowMaximized
                                            : WindowPlacement::ShowNormal;
    const QByteArray encoded = placement.Encode();
    bytes.assign(encoded.begin(), encoded.end());
    return true;
}

void MainWindow::done(int result) {
    // The flag is set before the call, so a second done(), even one made from within OnDestroy,
    // does not run it again. OnDestroy comes before the base class ends the dialog, while the
    // window's placement can still be read as the user left it.
    if (!destroyed) {
        destroyed = true;
        core->OnDestroy();
    }
    TemplateDialog::done(result);
}

// About box

void MainWindow::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

// Right clicks on the list do not arrive here, since its custom menu policy turns them into the
// signal DeviceListTools handles.
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    const std::string_view text = res::LoadString(res::kAboutItemText);
    if (text.empty()) {
        return;
    }
    QMenu menu(this);
    QAction* about = menu.addAction(FromUtf8(text));
    // exec returns null when the menu is dismissed, which never equals the added action, so
    // nothing is sent then.
    if (menu.exec(event->globalPos()) == about) {
        core->OnSysCommand(CKESTRILDlg::kAboutCommand);
    }
}

}  // namespace norvane::app
