#include "address/ip_adr_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "address/qt/ip_adr_window.h"
#include "address/qt/qt_dialog_runner.h"
#include "address/qt/search_ip_window.h"
#include "free_address_prober.h"
#include "main_window_support.h"
#include "platform/message_box.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/ip_address_ctrl.h"
#include "res/string_table.h"

namespace norvane::address {
namespace {

using testing::ScriptedProber;

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

const std::string kTitle = "IPｱﾄﾞﾚｽの設定ﾀﾞｲｱﾛｸﾞ";

// Sets just the three values these tests vary; the other members keep their defaults.
net::AdapterInfo Adapter(uint32_t address, uint32_t mask, uint32_t gateway) {
    net::AdapterInfo adapter;
    adapter.address = address;
    adapter.subnetMask = mask;
    adapter.gateway = gateway;
    return adapter;
}

// Expected message text: string `formatId` is used as a printf format, with string `nameId` as its
// one argument. The std::string temporaries last until the whole expression ends, so both c_str()
// pointers stay valid during the call.
std::string Formatted(int formatId, int nameId) {
    return QString::asprintf(std::string(res::LoadString(formatId)).c_str(),
                             std::string(res::LoadString(nameId)).c_str())
        .toStdString();
}

// The dialog up and shown, with its echo requests scripted, and what its
// message boxes said.
struct ShownDialog {
    std::shared_ptr<ScriptedProber> prober = std::make_shared<ScriptedProber>();
    net::AdapterInfo adapter;
    QtDialogRunner runner;
    CIpAdrDlg logic;
    IpAdrWindow dialog;
    std::string message;
    std::string caption;
    bool cancelSearch = false;
    bool searched = false;
    // Set once the search has been cancelled.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);

    explicit ShownDialog(const net::AdapterInfo* given)
        : adapter(given != nullptr ? *given : net::AdapterInfo{}),
          logic(given != nullptr ? &adapter : nullptr, runner, prober),
          dialog(logic, nullptr) {
        prober->fallback = ScriptedProber::kTimeout;
        dialog.InitDialog();
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    platform::CIPAddressCtrl* Ctrl(int id) const {
        return static_cast<platform::CIPAddressCtrl*>(dialog.Control(id));
    }
    // "a.b.c.d" with blank fields left empty ("10.0..").
    void Enter(int id, const QString& fields) {
        const QStringList parts = fields.split(u'.');
        for (int i = 0; i < 4; ++i) {
            Ctrl(id)->Field(i)->setText(parts.value(i));
        }
    }
    QString Shown(int id) const {
        QStringList parts;
        for (int i = 0; i < 4; ++i) {
            parts << Ctrl(id)->Field(i)->text();
        }
        return parts.join(u'.');
    }
    // Presses 設定; message boxes are read and closed, search dialogs run
    // (or are cancelled).
    void PressOk() {
        message.clear();
        testing_support::ModalAnswerer answer([this](QWidget* shown) {
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                message = box->text().toStdString();
                caption = box->windowTitle().toStdString();
                box->button(QMessageBox::Ok)->click();
                return false;
            }
            if (auto* search = dynamic_cast<SearchIpWindow*>(shown)) {
                if (!searched && cancelSearch) {
                    search->reject();
                    *cancelled = true;
                }
                searched = true;
            }
            return false;
        });
        static_cast<QPushButton*>(dialog.Control(platform::kIdOk))->click();
    }
    bool Accepted() const { return !dialog.isVisible() && dialog.result() == platform::kIdOk; }
    bool Checked(int id) const {
        return static_cast<QRadioButton*>(dialog.Control(id))->isChecked();
    }
};

TEST(IpAdrDialogTest, InitialValuesFollowTheAdapter) {
    const net::AdapterInfo none = Adapter(0, Ip(255, 255, 255, 0), Ip(10, 0, 0, 1));
    const net::AdapterInfo lan =
        Adapter(Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), Ip(192, 168, 1, 254));
    const struct {
        const char* name;
        const net::AdapterInfo* adapter;
        bool automaticEnabled;
        const char* address;
        const char* mask;
        const char* gateway;
    } cases[] = {
        {"no adapter", nullptr, false, "0.0.0.1", "0.0.0.0", "0.0.0.0"},
        {"adapter without address", &none, false, "0.0.0.1", "0.0.0.0", "0.0.0.0"},
        {"adapter", &lan, true, "192.168.1.1", "255.255.255.0", "192.168.1.254"},
    };
    for (const auto& c : cases) {
        ShownDialog shown(c.adapter);
        IpAdrWindow& dialog = shown.dialog;
        EXPECT_EQ(dialog.windowTitle().toStdString(), kTitle);
        EXPECT_EQ(dialog.ControlText(CIpAdrDlg::kIntroText), res::LoadString(110));
        EXPECT_EQ(dialog.Control(CIpAdrDlg::kModeGroup)->isEnabled(), c.automaticEnabled) << c.name;
        EXPECT_EQ(shown.logic.mode, 1);
        EXPECT_TRUE(shown.Checked(CIpAdrDlg::kManualMode));
        EXPECT_EQ(shown.Shown(CIpAdrDlg::kAddress), c.address) << c.name;
        EXPECT_EQ(shown.Shown(CIpAdrDlg::kMask), c.mask) << c.name;
        EXPECT_EQ(shown.Shown(CIpAdrDlg::kGateway), c.gateway) << c.name;
        for (int id : {1005, 1006, 1007, 1008, 1009, 1020, 1021}) {
            EXPECT_TRUE(dialog.Control(id)->isEnabled()) << id;
        }
        EXPECT_EQ(QApplication::focusWidget(), shown.Ctrl(CIpAdrDlg::kAddress)->Field(3)) << c.name;
    }
}

TEST(IpAdrDialogTest, TemplateLaysOutTheControlsAndTabGoesThroughTheFields) {
    const net::AdapterInfo lan =
        Adapter(Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), Ip(192, 168, 1, 254));
    ShownDialog shown(&lan);
    const QFont font = shown.dialog.font();
    EXPECT_EQ(shown.dialog.size(), platform::DluRect(font, 0, 0, 197, 173).size());
    const struct {
        int id;
        QRect rect;
    } controls[] = {
        {1005, platform::DluRect(font, 3, 69, 189, 80)},
        {1007, platform::DluRect(font, 94, 87, 92, 13)},
        {1009, platform::DluRect(font, 94, 107, 92, 13)},
        {1020, platform::DluRect(font, 94, 127, 92, 13)},
        {platform::kIdOk, platform::DluRect(font, 89, 154, 50, 14)},
        {platform::kIdCancel, platform::DluRect(font, 143, 154, 50, 14)},
        {1010, platform::DluRect(font, 9, 3, 179, 29)},
        {1003, platform::DluRect(font, 7, 35, 172, 10)},
        {1004, platform::DluRect(font, 7, 52, 88, 10)},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(shown.dialog.Control(c.id)->geometry(), c.rect) << c.id;
    }
    // From the address's fourth field on to the mask and the gateway, each
    // entered at its first field, then the buttons.
    const QWidget* order[] = {
        shown.Ctrl(CIpAdrDlg::kMask)->Field(0), shown.Ctrl(CIpAdrDlg::kGateway)->Field(0),
        shown.dialog.Control(platform::kIdOk), shown.dialog.Control(platform::kIdCancel)};
    ASSERT_EQ(QApplication::focusWidget(), shown.Ctrl(CIpAdrDlg::kAddress)->Field(3));
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST(IpAdrDialogTest, ManualEntryIsCheckedBeforeItIsAccepted) {
    const struct {
        const char* address;
        const char* mask;
        const char* gateway;
        ScriptedProber::Answer probe;
        std::string message;  // empty: accepted
        uint32_t resultGateway;
    } cases[] = {
        {"...", "...", "...", ScriptedProber::kTimeout, Formatted(111, 112), 0},
        {"10.0.0.", "255.0.0.0", "", ScriptedProber::kTimeout, Formatted(111, 112), 0},
        {"10.0.0.7", "255..0.0", "", ScriptedProber::kTimeout, Formatted(111, 113), 0},
        {"0.0.0.0", "255.0.0.0", "", ScriptedProber::kTimeout, Formatted(123, 112), 0},
        {"10.0.0.7", "0.0.0.0", "", ScriptedProber::kTimeout, Formatted(123, 113), 0},
        {"10.0.0.7", "255.0.0.0", "...", ScriptedProber::kTimeout, "", 0},
        {"10.0.0.7", "255.0.0.0", "10.0..", ScriptedProber::kTimeout, "", 0},
        {"10.0.0.7", "255.0.0.0", "10.0.0.1", ScriptedProber::kTimeout, "", Ip(10, 0, 0, 1)},
        {"10.0.0.7", "255.0.0.0", "10.0.0.1", ScriptedProber::kReply,
         "’10.0.0.7’は使用されている可能性があります。\n他のIPアドレスを指定してください。", 0},
    };
    for (const auto& c : cases) {
        ShownDialog shown(nullptr);
        shown.prober->fallback = c.probe;
        shown.Enter(CIpAdrDlg::kAddress, c.address);
        shown.Enter(CIpAdrDlg::kMask, c.mask);
        shown.Enter(CIpAdrDlg::kGateway, c.gateway);
        shown.PressOk();
        EXPECT_EQ(shown.message, c.message) << c.address << " " << c.mask;
        EXPECT_EQ(shown.Accepted(), c.message.empty()) << c.address << " " << c.mask;
        if (c.message.empty()) {
            EXPECT_EQ(shown.logic.resultAddress, Ip(10, 0, 0, 7));
            EXPECT_EQ(shown.logic.resultMask, Ip(255, 0, 0, 0));
            EXPECT_EQ(shown.logic.resultGateway, c.resultGateway) << c.gateway;
        } else {
            EXPECT_EQ(shown.caption, kTitle);
            // The entered values stay.
            EXPECT_EQ(shown.Shown(CIpAdrDlg::kAddress), c.address);
        }
    }
}

TEST(IpAdrDialogTest, EnterInAnAddressFieldPressesSetting) {
    ShownDialog shown(nullptr);
    shown.Enter(CIpAdrDlg::kAddress, "10.0.0.7");
    shown.Enter(CIpAdrDlg::kMask, "255.0.0.0");
    std::string message;
    testing_support::ModalAnswerer answer([&message](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            message = box->text().toStdString();
            box->close();
        }
        return false;
    });
    QTest::keyClick(shown.Ctrl(CIpAdrDlg::kAddress)->Field(3), Qt::Key_Return);
    EXPECT_TRUE(shown.Accepted()) << message;
    EXPECT_EQ(shown.logic.resultAddress, Ip(10, 0, 0, 7));
}

TEST(IpAdrDialogTest, AutomaticSearchTakesTheAdapterGatewayOrFallsBackToManual) {
    const net::AdapterInfo lan =
        Adapter(Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), Ip(192, 168, 1, 254));
    {
        ShownDialog shown(&lan);
        // The first candidate is in use.
        shown.prober->script[Ip(192, 168, 1, 128)] = {ScriptedProber::kReply};
        static_cast<QRadioButton*>(shown.dialog.Control(CIpAdrDlg::kModeGroup))->click();
        EXPECT_EQ(shown.logic.mode, 0);
        EXPECT_FALSE(shown.dialog.Control(CIpAdrDlg::kAddress)->isEnabled());
        EXPECT_FALSE(shown.dialog.Control(CIpAdrDlg::kGroupBox)->isEnabled());
        shown.Enter(CIpAdrDlg::kGateway, "1.2.3.4");
        shown.PressOk();
        EXPECT_TRUE(shown.Accepted());
        EXPECT_EQ(shown.logic.resultAddress, Ip(192, 168, 1, 64));
        EXPECT_EQ(shown.logic.resultMask, Ip(255, 255, 255, 0));
        EXPECT_EQ(shown.logic.resultGateway, Ip(192, 168, 1, 254));
    }
    {
        // Every address answers: nothing free, so the user goes on by hand,
        // and the next press checks the typed address.
        ShownDialog shown(&lan);
        shown.prober->fallback = ScriptedProber::kReply;
        static_cast<QRadioButton*>(shown.dialog.Control(CIpAdrDlg::kModeGroup))->click();
        shown.PressOk();
        EXPECT_EQ(shown.message, res::LoadString(117));
        EXPECT_EQ(shown.logic.mode, 1);
        EXPECT_TRUE(shown.Checked(CIpAdrDlg::kManualMode));
        EXPECT_TRUE(shown.dialog.Control(CIpAdrDlg::kAddress)->isEnabled());
        EXPECT_TRUE(shown.dialog.isVisible());

        shown.prober->script[Ip(192, 168, 1, 99)] = {ScriptedProber::kTimeout};
        shown.Enter(CIpAdrDlg::kAddress, "192.168.1.99");
        shown.PressOk();
        EXPECT_TRUE(shown.Accepted()) << shown.message;
        EXPECT_EQ(shown.logic.resultAddress, Ip(192, 168, 1, 99));
    }
}

TEST(IpAdrDialogTest, CancelledSearchKeepsTheDialogOpenWithoutMessage) {
    const net::AdapterInfo lan = Adapter(Ip(192, 168, 1, 20), Ip(255, 255, 255, 0), 0);
    for (int mode : {0, 1}) {
        ShownDialog shown(&lan);
        // The echo request waits until the user has cancelled the search.
        shown.prober->onCall = [cancelled = shown.cancelled](int) {
            for (int i = 0; i < 1000 && !*cancelled; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        shown.cancelSearch = true;
        if (mode == 0) {
            static_cast<QRadioButton*>(shown.dialog.Control(CIpAdrDlg::kModeGroup))->click();
        }
        shown.PressOk();
        EXPECT_TRUE(shown.searched) << mode;
        EXPECT_EQ(shown.message, "") << mode;
        EXPECT_TRUE(shown.dialog.isVisible()) << mode;
        EXPECT_EQ(shown.logic.mode, mode);
    }
}

}  // namespace
}  // namespace norvane::address
