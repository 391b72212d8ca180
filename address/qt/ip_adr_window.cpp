#include "address/qt/ip_adr_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/message_box.h"
#include "platform/qt/ip_address_ctrl.h"

namespace norvane::address {

namespace {

QLabel* Label(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

}  // namespace

IpAdrWindow::IpAdrWindow(CIpAdrDlg& logic, QWidget* parent)
    : LogicDialog(parent, 197, 173, logic), logic(logic) {
    setWindowTitle(QString::fromUtf8("IPｱﾄﾞﾚｽの設定ﾀﾞｲｱﾛｸﾞ"));
    AddControl(CIpAdrDlg::kGroupBox, new QGroupBox(QString::fromUtf8("IPアドレスの設定")), 3, 69,
               189, 80);
    auto* addressLabel =
        AddControl(CIpAdrDlg::kAddressLabel, Label("IPアドレス(&I)："), 8, 87, 50, 13);
    auto* addressCtrl =
        AddControl(CIpAdrDlg::kAddress, new platform::COrgIPAddressCtrl, 94, 87, 92, 13);
    auto* maskLabel =
        AddControl(CIpAdrDlg::kMaskLabel, Label("サブネットマスク(U)："), 7, 107, 68, 13);
    auto* maskCtrl = AddControl(CIpAdrDlg::kMask, new platform::CIPAddressCtrl, 94, 107, 92, 13);
    auto* gatewayLabel =
        AddControl(CIpAdrDlg::kGatewayLabel, Label("デフォルトゲートウェイ(&G)："), 7, 127, 84, 13);
    auto* gatewayCtrl =
        AddControl(CIpAdrDlg::kGateway, new platform::CIPAddressCtrl, 94, 127, 92, 13);
    addressLabel->setBuddy(addressCtrl);
    maskLabel->setBuddy(maskCtrl);
    gatewayLabel->setBuddy(gatewayCtrl);
    addressCtrl->setAccessibleName(QString::fromUtf8("IPアドレス"));
    maskCtrl->setAccessibleName(QString::fromUtf8("サブネットマスク"));
    gatewayCtrl->setAccessibleName(QString::fromUtf8("デフォルトゲートウェイ"));

    auto* ok =
        AddControl(platform::kIdOk, new QPushButton(QString::fromUtf8("設定")), 89, 154, 50, 14);
    ok->setDefault(true);
    auto* cancel = AddControl(platform::kIdCancel, new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ")), 143,
                              154, 50, 14);
    cancel->setAutoDefault(false);

    auto* intro = AddControl(CIpAdrDlg::kIntroText, new QLabel, 9, 3, 179, 29);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* automatic = AddControl(
        CIpAdrDlg::kModeGroup,
        new QRadioButton(QString::fromUtf8("空いているIPアドレスを自動的に検出して割り当てる(&O)")),
        7, 35, 172, 10);
    automatic->setEnabled(false);
    AddControl(CIpAdrDlg::kManualMode,
               new QRadioButton(QString::fromUtf8("IPアドレスを指定する(&S)")), 7, 52, 88, 10);
}

}  // namespace norvane::address
