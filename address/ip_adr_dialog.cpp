/*
 * Lets the user settle a temporary address, mask and gateway, and accepts an address only after an
 * echo search has reported it free. DoModal fills the controls from the adapter and then runs the
 * event loop; a click on a radio button goes through OnModeChanged, which reads the buttons into
 * `mode` and enables the typed fields to match. OnOK reads the buttons again and hands either the
 * adapter's network or the typed address to RunSearch, which blocks in a second modal dialog. The
 * result fields are filled along the way, so a caller may use them only after DoModal has returned
 * IDOK.
 */
#include "address/ip_adr_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "address/search_ip_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/ip_address_ctrl.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "res/string_table.h"

namespace norvane::address {

using platform::FromUtf8;

namespace {

constexpr int kIntroString = 110;
constexpr int kBlankFieldFormat = 111;
constexpr int kAddressName = 112;
constexpr int kMaskName = 113;
constexpr int kSearchFailed = 117;
constexpr int kInUseFormat = 119;
constexpr int kInvalidValueFormat = 123;
// An address is taken as free at the first time-out, so a free one costs about 2000 ms; the full
// three requests are spent only on an address that keeps answering or failing.
constexpr int kSearchAttempts = 3;
constexpr int kSearchTimeoutMs = 2000;
constexpr int kLastField = 3;
constexpr int kManualGroup[] = {
    CIpAdrDlg::kGroupBox, CIpAdrDlg::kAddressLabel, CIpAdrDlg::kAddress, CIpAdrDlg::kMaskLabel,
    CIpAdrDlg::kMask,     CIpAdrDlg::kGatewayLabel, CIpAdrDlg::kGateway};

QLabel* Label(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

// A string-table format with one UTF-8 text argument.
std::string FormatWithName(int formatId, int nameId) {
    const std::string format(res::LoadString(formatId));
    const std::string name(res::LoadString(nameId));
    // asprintf reads a %s argument as UTF-8 and toStdString gives UTF-8 back, so a Japanese name
    // passes through unchanged.
    return QString::asprintf(format.c_str(), name.c_str()).toStdString();
}

// The format needs four integer conversions. `>>` binds tighter than `&`, so each octet is shifted
// down and then masked: 0x0A010203 gives 10, 1, 2, 3.
std::string FormatWithAddress(int formatId, uint32_t a) {
    const std::string format(res::LoadString(formatId));
    return QString::asprintf(format.c_str(), a >> 24, a >> 16 & 0xFF, a >> 8 & 0xFF, a & 0xFF)
        .toStdString();
}

}  // namespace

CIpAdrDlg::CIpAdrDlg(const net::AdapterInfo* adapter, QWidget* parent,
                     std::shared_ptr<EchoProber> prober)
    : TemplateDialog(parent, 197, 173), adapter(adapter), prober(std::move(prober)) {
    setWindowTitle(QString::fromUtf8("IPｱﾄﾞﾚｽの設定ﾀﾞｲｱﾛｸﾞ"));
    AddControl(kGroupBox, new QGroupBox(QString::fromUtf8("IPアドレスの設定")), 3, 69, 189, 80);
    auto* addressLabel = AddControl(kAddressLabel, Label("IPアドレス(&I)："), 8, 87, 50, 13);
    addressCtrl = AddControl(kAddress, new platform::COrgIPAddressCtrl, 94, 87, 92, 13);
    auto* maskLabel = AddControl(kMaskLabel, Label("サブネットマスク(U)："), 7, 107, 68, 13);
    maskCtrl = AddControl(kMask, new platform::CIPAddressCtrl, 94, 107, 92, 13);
    auto* gatewayLabel =
        AddControl(kGatewayLabel, Label("デフォルトゲートウェイ(&G)："), 7, 127, 84, 13);
    gatewayCtrl = AddControl(kGateway, new platform::CIPAddressCtrl, 94, 127, 92, 13);
    addressLabel->setBuddy(addressCtrl);
    maskLabel->setBuddy(maskCtrl);
    gatewayLabel->setBuddy(gatewayCtrl);
    addressCtrl->setAccessibleName(QString::fromUtf8("IPアドレス"));
    maskCtrl->setAccessibleName(QString::fromUtf8("サブネットマスク"));
    gatewayCtrl->setAccessibleName(QString::fromUtf8("デフォルトゲートウェイ"));

    auto* ok =
        AddControl(platform::IDOK, new QPushButton(QString::fromUtf8("設定")), 89, 154, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = AddControl(platform::IDCANCEL, new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ")), 143,
                              154, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CIpAdrDlg::reject);

    auto* intro = AddControl(kIntroText, new QLabel, 9, 3, 179, 29);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* automatic = AddControl(
        kModeGroup,
        new QRadioButton(QString::fromUtf8("空いているIPアドレスを自動的に検出して割り当てる(&O)")),
        7, 35, 172, 10);
    automatic->setEnabled(false);
    auto* manual =
        AddControl(kManualMode, new QRadioButton(QString::fromUtf8("IPアドレスを指定する(&S)")), 7,
                   52, 88, 10);
    // clicked fires for the user only, not for setChecked, so code that changes `mode` must call
    // UpdateData(false) and OnModeChanged itself.
    for (QRadioButton* radio : {automatic, manual}) {
        connect(radio, &QRadioButton::clicked, this, [this] { OnModeChanged(); });
    }
}

int CIpAdrDlg::DoModal() {
    OnInitDialog();
    return exec() == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
}

void CIpAdrDlg::OnInitDialog() {
    SetControlTextId(kIntroText, kIntroString);
    // An adapter whose address is 0 counts as no adapter: all three values become 0 and the
    // automatic search is not offered.
    const bool hasAddress = adapter != nullptr && adapter->address != 0;
    adapterAddress = hasAddress ? adapter->address : 0;
    adapterMask = hasAddress ? adapter->subnetMask : 0;
    adapterGateway = hasAddress ? adapter->gateway : 0;
    maskCtrl->SetAddress(adapterMask);
    gatewayCtrl->SetAddress(adapterGateway);
    addressCtrl->SetAddress((adapterAddress & adapterMask) + 1);
    EnableControl(kModeGroup, hasAddress);
    mode = kManualChoice;
    UpdateData(false);
    OnModeChanged();
}

void CIpAdrDlg::UpdateData(bool save) {
    auto* automatic = static_cast<QRadioButton*>(Control(kModeGroup));
    auto* manual = static_cast<QRadioButton*>(Control(kManualMode));
    if (save) {
        mode = automatic->isChecked() ? kAutomaticChoice : manual->isChecked() ? kManualChoice : -1;
    } else {
        (mode == kAutomaticChoice ? automatic : manual)->setChecked(true);
    }
}

void CIpAdrDlg::OnModeChanged() {
    UpdateData(true);
    for (int id : kManualGroup) {
        EnableControl(id, mode == kManualChoice);
    }
    if (mode == kManualChoice) {
        addressCtrl->setFocus(Qt::OtherFocusReason);
        addressCtrl->SetFieldFocus(kLastField);
    }
}

int CIpAdrDlg::RunSearch(int searchMode, uint32_t address, uint32_t mask, uint32_t* found,
                         uint32_t* foundMask) {
    // The findings stay 0 unless the worker reported a free address, so the caller must look at
    // `found` as well as at the answer.
    CSearchIpDlg search(searchMode, address, mask, kSearchAttempts, kSearchTimeoutMs, nullptr,
                        prober);
    const int answer = search.DoModal();
    *found = search.foundAddress;
    *foundMask = search.foundMask;
    return answer;
}

void CIpAdrDlg::OnOK() {
    std::string message;
    bool close = true;
    UpdateData(true);
    uint32_t found = 0;
    uint32_t foundMask = 0;
    if (mode == kAutomaticChoice) {
        const int answer =
            RunSearch(kFindFreeAddress, adapterAddress, adapterMask, &found, &foundMask);
        if (answer == platform::IDOK && found != 0 && foundMask != 0) {
            resultAddress = found;
            resultMask = foundMask;
            resultGateway = adapterGateway;
        } else if (answer == platform::IDOK) {
            // The search ended with nothing found. `mode` goes into the buttons first because
            // OnModeChanged reads it back from them; the user can then type an address.
            message = res::LoadString(kSearchFailed);
            mode = kManualChoice;
            UpdateData(false);
            OnModeChanged();
        } else {
            // A cancelled search leaves this dialog open without a message.
            close = false;
        }
    } else if (mode == kManualChoice) {
        int fieldName = 0;
        // A count below 4 means that an octet is blank. Only the first blank field is named, and a
        // blank address keeps the mask from being read.
        if (addressCtrl->GetAddress(&resultAddress) < 4) {
            fieldName = kAddressName;
        } else if (maskCtrl->GetAddress(&resultMask) < 4) {
            fieldName = kMaskName;
        }
        // The gateway is optional: left incomplete, it becomes 0 and raises no message.
        if (gatewayCtrl->GetAddress(&resultGateway) < 4) {
            resultGateway = 0;
        }
        if (fieldName != 0) {
            message = FormatWithName(kBlankFieldFormat, fieldName);
        } else if (resultAddress == 0 || resultMask == 0) {
            message =
                FormatWithName(kInvalidValueFormat, resultAddress == 0 ? kAddressName : kMaskName);
        } else {
            const int answer =
                RunSearch(kCheckAddress, resultAddress, resultMask, &found, &foundMask);
            if (answer == platform::IDOK && found == 0) {
                message = FormatWithAddress(kInUseFormat, resultAddress);
            } else if (answer != platform::IDOK) {
                close = false;
            }
        }
    }
    // A message keeps the dialog open, whatever `close` says, so that the entry can be corrected.
    if (!message.empty()) {
        platform::MessageBox(this, message, windowTitle().toStdString(),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
    } else if (close) {
        done(platform::IDOK);
    }
}

void CIpAdrDlg::reject() {
    done(platform::IDCANCEL);
}

}  // namespace norvane::address
