/*
 * Runs ResolveDeviceAddress through its whole flow: the choice of an address, the question whether
 * to set a temporary one, and the IP address dialog. FakeWindow supplies the adapters, the prober
 * and the dialogs, and notes what the flow asks of it. The question and the dialog are modal, so
 * an answerer must be in place before the call; it replies and records in Seen what was shown. The
 * tests then compare the length, the text, the record and the pending hardware address.
 */
#include "address/temporary_address.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>

#include "address/ip_adr_dialog.h"
#include "address/qt/ip_adr_window.h"
#include "address/qt/qt_dialog_runner.h"
#include "fixed_net_info_source.h"
#include "free_address_prober.h"
#include "main_window_support.h"
#include "platform/message_box.h"
#include "platform/qt/ip_address_ctrl.h"
#include "platform/qt/template_dialog.h"
#include "record_builder.h"
#include "res/string_table.h"

namespace norvane::address {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using protocol::FlagAdapters12;
using protocol::FlagPrimaryDhcp;
using protocol::MacAddress;
using testing_support::Ip;
using testing_support::RecordBuilder;

// The main window's part in the flow, with fixed adapters and scripted echo
// requests.
class FakeWindow : public platform::TemplateDialog, public AddressSettingWindow {
public:
    FakeWindow() : TemplateDialog(nullptr, 369, 183) {
        AddControl(1000, new QWidget, 5, 3, 359, 135);
        AddControl(1002, new QLabel, 5, 144, 359, 11);
        for (int id : {1001, 1011, 1012, 1023, 1024}) {
            AddControl(id, new QPushButton(QStringLiteral("b")), 4, 160, 55, 17);
        }
        SetControlText(1011, "設定(&S)");
        // A probe without a scripted reply times out, which the dialog takes as the address being
        // free. This lets a confirmed address through without a network.
        prober->fallback = testing::ScriptedProber::kTimeout;
    }

    platform::MessageBoxes& Boxes() override { return *this; }
    platform::DialogRunner& Dialogs() override { return dialogs; }
    // Succeeds each time and counts, so a test can tell one opening from a repeated one.
    int OpenEndpoint() override {
        ++endpointOpens;
        return 1;
    }
    protocol::CHostConf_Client& Client() override { return client; }
    // Just notes the hardware address. An empty `pending` therefore means that the flow did not
    // reach the point of waiting for a device.
    void BeginAddressSetting(const MacAddress& mac) override { pending = mac; }
    net::NetInfoSource& AdapterSource() override { return source; }
    std::shared_ptr<EchoProber> Prober() override { return prober; }

    net::FixedSource source;
    std::shared_ptr<testing::ScriptedProber> prober = std::make_shared<testing::ScriptedProber>();
    protocol::CHostConf_Client client;
    QtDialogRunner dialogs;
    int endpointOpens = 0;
    std::optional<MacAddress> pending;
};

// Two local networks; the adapter with the lowest hardware address that has
// an address is on 10.0.0.0/8.
void TwoNetworks(net::FixedSource& source) {
    source.adapters = {
        net::Adapter("eth1", {0, 0, 0, 0, 0, 2}, "192.168.1.20", "255.255.255.0", "192.168.1.254"),
        net::Adapter("eth0", {0, 0, 0, 0, 0, 1}, "10.0.0.5", "255.0.0.0"),
        net::Adapter("eth2", {0, 0, 0, 0, 0, 0}, "0.0.0.0", "0.0.0.0")};
}

// What the user saw and did while the flow ran.
struct Seen {
    bool asked = false;
    std::string question;
    // Stays 0 when no dialog was shown, which is also what the case table writes for "no dialog".
    uint32_t dialogAdapter = 0;
    bool dialog = false;
};

// Answers question 131 with `answer` (kIdYes/kIdNo), then cancels the IP
// address dialog or, with `address`, enters it and confirms.
std::unique_ptr<testing_support::ModalAnswerer> Answer(Seen& seen, int answer,
                                                       uint32_t address = 0) {
    // The function keeps a reference to `seen`, so that object must outlive the answerer; the
    // tests declare it first. After the question it returns false, and a dialog that follows still
    // reaches it. After the dialog it returns true.
    return std::make_unique<testing_support::ModalAnswerer>([&seen, answer,
                                                             address](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            seen.asked = true;
            // Text and title are joined with a bar so that one comparison covers both; the
            // expected string is built the same way.
            seen.question = box->text().toStdString() + "|" + box->windowTitle().toStdString();
            // Any answer other than kIdYes clicks No.
            box->button(answer == platform::kIdYes ? QMessageBox::Yes : QMessageBox::No)->click();
            return false;
        }
        if (auto* dialog = dynamic_cast<IpAdrWindow*>(shown)) {
            seen.dialog = true;
            // Read while the dialog is still open: it shows which adapter the flow chose for the
            // new address.
            seen.dialogAdapter = dialog->Logic().adapterAddress;
            // 0 stands for "cancel", so this helper can't enter the address 0.0.0.0.
            if (address == 0) {
                dialog->reject();
            } else {
                // The address goes into the control the dialog reads, and OnOK is called on the
                // logic directly. The checks behind the OK button therefore run as they would for
                // a user.
                static_cast<platform::CIPAddressCtrl*>(dialog->Control(CIpAdrDlg::kAddress))
                    ->SetAddress(address);
                dialog->Logic().OnOK();
            }
            return true;
        }
        return false;
    });
}

// Takes the builder by value, so the caller's builder stays as it was and can serve for other
// records. The first adapter's hardware address starts with A0 and the primary one in these tests
// with B0, which shows later which of the two was used.
DeviceRecord OnAdapters12(RecordBuilder builder, uint32_t first, uint32_t second) {
    return builder.Flags(FlagAdapters12)
        .Address(Block::Adapter0, first)
        .Address(Block::Adapter1, second)
        .Mac(Block::Adapter0, {0xA0, 0, 0, 0, 0, 1})
        .Build();
}

TEST(TemporaryAddressTest, ChoosesTheAddressOrAsksAndOffersTheDialog) {
    enum Adapters { kTwoNetworks, kNoAdapter, kNoIpv4, kNetworkZero };
    // Has a hardware address but no IP address; built as it stands, it gives the "address 0"
    // cases.
    const RecordBuilder base = RecordBuilder().Mac(Block::Primary, {0xB0, 0, 0, 0, 0, 1});
    const DeviceRecord local =
        RecordBuilder(base).Address(Block::Primary, Ip(192, 168, 1, 50)).Build();
    const DeviceRecord elsewhere =
        RecordBuilder(base).Address(Block::Primary, Ip(172, 16, 0, 9)).Build();
    const DeviceRecord dhcpZero = RecordBuilder(base)
                                      .Flags(FlagPrimaryDhcp)
                                      .Address(Block::Primary, Ip(192, 168, 1, 50), 0)
                                      .Build();
    const DeviceRecord secondLocal =
        OnAdapters12(RecordBuilder(base), Ip(172, 16, 0, 9), Ip(192, 168, 1, 60));
    // The primary address would be usable, but with FlagAdapters12 the two adapter addresses
    // count, and both are 0. Even the answer No then leads to the dialog, as there is no address
    // to keep.
    const DeviceRecord bothZero =
        OnAdapters12(RecordBuilder(base).Address(Block::Primary, Ip(192, 168, 1, 50)), 0, 0);
    const uint32_t kLowest = Ip(10, 0, 0, 5);
    const struct {
        const char* name;
        uint32_t kind;
        DeviceRecord record;
        Adapters adapters;
        // Rows that expect no question still carry an answer. Should a question appear all the
        // same, it gets answered and the row fails on `asked` instead of blocking.
        int answer;
        bool asked;
        std::string text;
        uint32_t dialogAdapter;  // 0: no dialog
    } cases[] = {
        {"usable on a local network", 1, local, kTwoNetworks, platform::kIdYes, false,
         "192.168.1.50", 0},
        {"elsewhere, kept", 1, elsewhere, kTwoNetworks, platform::kIdNo, true, "172.16.0.9", 0},
        {"elsewhere, temporary", 1, elsewhere, kTwoNetworks, platform::kIdYes, true, "", kLowest},
        {"address 0, No", 1, base.Build(), kTwoNetworks, platform::kIdNo, true, "", kLowest},
        {"address 0, Yes", 3, base.Build(), kTwoNetworks, platform::kIdYes, true, "", kLowest},
        {"kind 1 DHCP check 0", 1, dhcpZero, kTwoNetworks, platform::kIdNo, true, "192.168.1.50",
         0},
        {"kind 3 DHCP check 0", 3, dhcpZero, kTwoNetworks, platform::kIdNo, true, "192.168.1.50",
         0},
        {"kind 2 DHCP check 0", 2, dhcpZero, kTwoNetworks, platform::kIdYes, false, "192.168.1.50",
         0},
        {"second adapter local", 3, secondLocal, kTwoNetworks, platform::kIdYes, false,
         "192.168.1.60", 0},
        {"second adapter local, kind 2", 2, secondLocal, kTwoNetworks, platform::kIdYes, false,
         "192.168.1.60", 0},
        {"both adapters 0", 3, bothZero, kTwoNetworks, platform::kIdNo, true, "", kLowest},
        // Address 0 wants network 0, which is this adapter's own: no question.
        {"address 0, adapter network 0", 1, base.Build(), kNetworkZero, platform::kIdNo, false, "",
         Ip(10, 9, 0, 1)},
        {"no adapter", 1, local, kNoAdapter, platform::kIdYes, false, "", 0},
        {"no adapter with an address", 1, local, kNoIpv4, platform::kIdYes, false, "", 0},
    };
    const std::string question =
        std::string(res::LoadString(131)) + "|" + std::string(res::LoadString(121));
    for (const auto& c : cases) {
        FakeWindow window;
        if (c.adapters == kTwoNetworks) {
            TwoNetworks(window.source);
        } else if (c.adapters == kNetworkZero) {
            window.source.adapters = {
                net::Adapter("ppp0", {0, 0, 0, 0, 0, 1}, "10.9.0.1", "0.0.0.0")};
        } else if (c.adapters == kNoIpv4) {
            window.source.adapters = {net::Adapter("eth0", {0, 0, 0, 0, 0, 1}, "", "")};
            // Leaves an adapter that exists but has no address entry at all, unlike eth2 above,
            // whose entry is 0.0.0.0.
            window.source.adapters[0].addresses.clear();
        }
        // The call may change the record, so it gets a copy and the case keeps the original for
        // the comparison below.
        DeviceRecord record = c.record;
        Seen seen;
        // Kept in a variable because it must live through the call; as a temporary it would be
        // gone before the first box opened.
        const auto answerer = Answer(seen, c.answer);
        std::string text = "unchanged";
        const int length =
            ResolveDeviceAddress(window, c.kind, record, {c.kind == 1 ? 1u : 2u, c.kind, 0}, text);
        EXPECT_EQ(seen.asked, c.asked) << c.name;
        if (c.asked) {
            EXPECT_EQ(seen.question, question) << c.name;
        }
        EXPECT_EQ(length, static_cast<int>(c.text.size())) << c.name;
        // With length 0 the content of `text` is left open, so it is compared only when an address
        // was returned.
        if (length != 0) {
            EXPECT_EQ(text, c.text) << c.name;
        }
        EXPECT_EQ(seen.dialog, c.dialogAdapter != 0) << c.name;
        EXPECT_EQ(seen.dialogAdapter, c.dialogAdapter) << c.name;
        // The dialog is cancelled in each of these cases, so no address setting may have begun.
        EXPECT_FALSE(window.pending) << c.name;
        // Only the kind-2 hardware address copy may change the record.
        DeviceRecord expected = c.record;
        // Among the cases this applies to "second adapter local, kind 2": the primary hardware
        // address changes from B0… to adapter 0's A0…. The other kind 2 record lacks the flag and
        // must come back as it was.
        if (c.kind == 2 && (expected.flags() & FlagAdapters12) != 0) {
            protocol::AddressBlock primary = expected.GetBlock(Block::Primary);
            primary.macAddress = expected.GetBlock(Block::Adapter0).macAddress;
            expected.SetBlock(Block::Primary, primary);
        }
        EXPECT_EQ(record, expected) << c.name;
    }
}

TEST(TemporaryAddressTest, ConfirmedAddressIsWrittenAndTheWindowWaits) {
    const RecordBuilder base = RecordBuilder()
                                   .Mac(Block::Primary, {0xB0, 0, 0, 0, 0, 1})
                                   .Address(Block::Primary, Ip(172, 16, 0, 9), 1);
    // Kinds 2 and 3 get the same record and differ in the hardware address to wait for: kind 2
    // takes adapter 0's, kind 3 keeps the primary one.
    const struct {
        uint32_t kind;
        DeviceRecord record;
        MacAddress pending;
    } cases[] = {
        {1, RecordBuilder(base).Flags(FlagPrimaryDhcp).Build(), {0xB0, 0, 0, 0, 0, 1}},
        {2, OnAdapters12(RecordBuilder(base), Ip(172, 16, 0, 9), 0), {0xA0, 0, 0, 0, 0, 1}},
        {3, OnAdapters12(RecordBuilder(base), Ip(172, 16, 0, 9), 0), {0xB0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        FakeWindow window;
        TwoNetworks(window.source);
        DeviceRecord record = c.record;
        Seen seen;
        const auto answerer = Answer(seen, platform::kIdYes, Ip(10, 0, 0, 77));
        std::string text;
        // The length is 0 even after a confirmed address, so the caller gets nothing to connect to
        // yet. The outcome is in the record and in the window's pending hardware address.
        EXPECT_EQ(
            ResolveDeviceAddress(window, c.kind, record, {c.kind == 1 ? 1u : 2u, c.kind, 0}, text),
            0)
            << c.kind;
        // Stops the test here if no dialog came, because front() on an empty list of calls would
        // be undefined.
        ASSERT_TRUE(seen.dialog);
        // Checked free by one echo-probed address.
        EXPECT_EQ(window.prober->Calls().front(), Ip(10, 0, 0, 77));

        const protocol::AddressBlock primary = record.GetBlock(Block::Primary);
        EXPECT_EQ(primary.address, Ip(10, 0, 0, 77)) << c.kind;
        EXPECT_EQ(primary.subnetMask, Ip(255, 0, 0, 0)) << c.kind;
        EXPECT_EQ(primary.gateway, 0u) << c.kind;
        // A fixed address ends DHCP. The kind 1 record starts with the flag set, so there this
        // shows that it was cleared.
        EXPECT_EQ(record.flags() & FlagPrimaryDhcp, 0u) << c.kind;
        // The new address goes into the primary block; adapter 0 keeps its own address even where
        // FlagAdapters12 is set.
        EXPECT_EQ(record.GetBlock(Block::Adapter0).address,
                  c.record.GetBlock(Block::Adapter0).address);
        EXPECT_EQ(primary.macAddress, c.pending) << c.kind;
        EXPECT_EQ(window.pending, c.pending) << c.kind;
        EXPECT_EQ(window.endpointOpens, 1);
    }
}

TEST(TemporaryAddressTest, FormatAddressWritesDottedTextAndItsLength) {
    std::string text;
    // The longest form, four numbers of three digits and three dots: 4 * 3 + 3 = 15.
    EXPECT_EQ(FormatAddress(Ip(192, 168, 100, 255), &text), 15);
    EXPECT_EQ(text, "192.168.100.255");
    EXPECT_EQ(FormatAddress(0, nullptr), 7);
}

}  // namespace
}  // namespace norvane::address
