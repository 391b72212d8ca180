// Where a record or the user may aim at an address that is no appliance:
// every action refuses such a record address in words and sends nothing to
// it, and the IP address dialog refuses values that cut the appliance off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "address/ip_adr_dialog.h"
#include "app/control_ids.h"
#include "app/main_dialog.h"
#include "fixed_net_info_source.h"
#include "free_address_prober.h"
#include "net/usable_address.h"
#include "record_builder.h"
#include "res/string_table.h"
#include "res/text_ids.h"
#include "tests/support/fake_toolkit.h"
#include "tests/support/main_window_inspector.h"

namespace norvane::app {
namespace {

using address::CIpAdrDlg;
using protocol::Block;
using testing_support::FakeToolkit;
using testing_support::Ip;
using testing_support::RecordBuilder;

// This computer: 10.1.0.5/24 and 192.168.7.2/24.
std::vector<net::AdapterFacts> Adapters() {
    return {net::Adapter("eth0", {0, 0, 0, 0, 0, 1}, "10.1.0.5", "255.255.255.0"),
            net::Adapter("eth1", {0, 0, 0, 0, 0, 2}, "192.168.7.2", "255.255.255.0")};
}

// Holds a main window whose list has one selected record with the address under test. Start builds
// it anew, so one test can go through many addresses and buttons without state from the row
// before.
class ActionOnRecordAddress : public ::testing::Test {
protected:
    void Start(uint32_t recordAddress) {
        // The old window was built on the fake toolkit, so it has to go before the fake is
        // replaced beneath it.
        window.reset();
        // Empties the recorded boxes, launches and dialogs; the checks for exactly one of each
        // rely on it.
        fake = FakeToolkit();
        source.adapters = Adapters();
        // Without this each address would answer with an echo reply, the prober's default.
        prober->fallback = address::testing::ScriptedProber::kTimeout;
        window = std::make_unique<CKESTRILDlg>(fake.Toolkit());
        window->UseAdapters(source, prober);
        ASSERT_TRUE(window->OnInitDialog());
        // Ends the search before the record is stored, so that the test itself decides what the
        // list holds.
        window->StopSearch();
        const protocol::DeviceRecord record =
            RecordBuilder()
                .Flags(protocol::FlagRemoteDesktop | protocol::FlagDeviceCall)
                .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 1})
                .Address(Block::Primary, recordAddress)
                .Build();
        window->OpenEndpoint();
        window->Client().StoreRecord(record.Image().data(), 1, 1);
        window->OnDevicesChanged(0, 0);
        // Setting the field notifies nobody, so the selection is set first and then reported to
        // the window.
        fake.list.selected = 0;
        window->OnListSelectionChanged();
    }

    FakeToolkit fake;
    net::FixedSource source;
    std::shared_ptr<address::testing::ScriptedProber> prober =
        std::make_shared<address::testing::ScriptedProber>();
    // Declared last and so destroyed first, while the toolkit, adapters and prober handed to it
    // still exist.
    std::unique_ptr<CKESTRILDlg> window;
};

TEST_F(ActionOnRecordAddress, ARecordAddressThatIsNoApplianceIsRefusedByEveryAction) {
    const struct {
        uint32_t address;
        const char* reason;  // nullptr: usable
    } records[] = {
        {Ip(255, 255, 255, 255), "255.255.255.255 is the broadcast address of every network"},
        {Ip(10, 1, 0, 255), "10.1.0.255 is the broadcast address of the local network 10.1.0.0/24"},
        {Ip(192, 168, 7, 255), "192.168.7.255 is the broadcast address of the local network"},
        {Ip(224, 0, 0, 1), "224.0.0.1 is a multicast address"},
        {Ip(127, 0, 0, 1), "127.0.0.1 is a loopback address"},
        {Ip(10, 1, 0, 5), "10.1.0.5 is an address of this computer"},
        {Ip(192, 168, 7, 2), "192.168.7.2 is an address of this computer"},
        {Ip(10, 1, 0, 11), nullptr},
    };
    const struct {
        int button;
        const char* started;  // what a usable address starts
    } actions[] = {
        {kConnectButton, "shares "},
        {kMountButton, "map "},
        {kSettingButton, "rdp "},
        {kNasCallButton, nullptr},
    };
    for (const auto& r : records) {
        for (const auto& a : actions) {
            SCOPED_TRACE(protocol::DottedAddress(r.address) + " " + std::to_string(a.button));
            Start(r.address);
            // For the refused addresses this button is still pressed, as the refusal has to come
            // before any call is made.
            if (a.button == kNasCallButton && r.reason == nullptr) {
                continue;  // a call would leave for a real network
            }
            window->OnCommand(a.button);
            if (r.reason == nullptr) {
                EXPECT_TRUE(fake.boxes.shown.empty());
                EXPECT_EQ(fake.launcher.started,
                          std::vector<std::string>{a.started + protocol::DottedAddress(r.address)});
                continue;
            }
            // Said in words, nothing started, and on as for an appliance
            // without an address: the temporary address dialog, cancelled.
            ASSERT_EQ(fake.boxes.shown.size(), 1u);
            const std::string& text = fake.boxes.shown[0].text;
            // Formatting with an empty reason leaves the fixed lead, and rfind from position 0
            // tests that the text starts with it. This holds as long as the reason stands at the
            // end of the format.
            EXPECT_EQ(text.rfind(res::FormatText(res::kUnusableActionAddressFormat, ""), 0), 0u)
                << text;
            EXPECT_NE(text.find(r.reason), std::string::npos) << text;
            EXPECT_TRUE(fake.launcher.started.empty());
            EXPECT_EQ(fake.dialogs.templates, std::vector<int>{CIpAdrDlg::kTemplate});
            // 0 shows that the cancelled dialog left no address setting under way.
            EXPECT_EQ(Inspect(*window).addressSetting(), 0);
        }
    }
}

// The IP address dialog's logic on plain controls.
struct ShownDialog {
    testing_support::FakeControls controls;
    testing_support::FakeBoxes boxes;
    testing_support::FakeTimer timer;
    testing_support::FakeTarget target;
    testing_support::FakeDialogs dialogs;
    net::AdapterInfo adapter;
    // Comes after the adapter and the dialogs, since members are built in this order and it
    // receives both.
    CIpAdrDlg logic;

    ShownDialog()
        : logic(&adapter, dialogs, std::make_shared<address::testing::ScriptedProber>(),
                net::LocalNetworksOf(Adapters())) {
        // The dialog was given a pointer to this adapter, so the values can be filled in after its
        // construction, but they belong before OnInitDialog.
        adapter.address = Ip(10, 1, 0, 5);
        adapter.subnetMask = Ip(255, 255, 255, 0);
        for (int id : {CIpAdrDlg::kModeGroup, CIpAdrDlg::kManualMode, CIpAdrDlg::kAddress,
                       CIpAdrDlg::kMask, CIpAdrDlg::kGateway, CIpAdrDlg::kIntroText}) {
            // Indexing alone creates the entry, so the controls exist when OnInitDialog meets
            // them.
            controls.controls[id];
        }
        logic.OnInitDialog({controls, boxes, timer, target});
    }
};

TEST(IpAdrDialogRefusal, ValuesThatCutTheApplianceOffAreRefusedAndNothingIsProbed) {
    const uint32_t mask24 = Ip(255, 255, 255, 0);
    const struct {
        const char* what;
        uint32_t address, mask, gateway;
        int field;  // 0: accepted, the address is checked by an echo request
    } cases[] = {
        {"the network's own address", Ip(10, 1, 0, 0), mask24, 0, CIpAdrDlg::kAddress},
        {"its broadcast", Ip(10, 1, 0, 255), mask24, 0, CIpAdrDlg::kAddress},
        {"every network's broadcast", Ip(255, 255, 255, 255), Ip(255, 255, 255, 255), 0,
         CIpAdrDlg::kAddress},
        {"multicast", Ip(224, 0, 0, 1), mask24, 0, CIpAdrDlg::kAddress},
        {"loopback", Ip(127, 0, 0, 1), Ip(255, 0, 0, 0), 0, CIpAdrDlg::kAddress},
        {"this computer's", Ip(10, 1, 0, 5), mask24, 0, CIpAdrDlg::kAddress},
        {"no local network", Ip(8, 8, 8, 8), mask24, 0, CIpAdrDlg::kAddress},
        {"a wider mask than the local network's", Ip(10, 200, 0, 5), Ip(255, 0, 0, 0), 0,
         CIpAdrDlg::kAddress},
        {"a mask with a gap", Ip(10, 1, 0, 77), Ip(255, 0, 255, 0), 0, CIpAdrDlg::kMask},
        {"a gateway outside the network", Ip(10, 1, 0, 77), mask24, Ip(10, 2, 0, 1),
         CIpAdrDlg::kGateway},
        {"the address as its own gateway", Ip(10, 1, 0, 77), mask24, Ip(10, 1, 0, 77),
         CIpAdrDlg::kGateway},
        {"the network's broadcast as gateway", Ip(10, 1, 0, 77), mask24, Ip(10, 1, 0, 255),
         CIpAdrDlg::kGateway},
        {"a host of a local network", Ip(10, 1, 0, 77), mask24, Ip(10, 1, 0, 1), 0},
        {"without a gateway", Ip(192, 168, 7, 9), mask24, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownDialog shown;
        // Entered after OnInitDialog, so they replace whatever the dialog put in its fields on
        // opening.
        shown.controls.SetAddress(CIpAdrDlg::kAddress, c.address);
        shown.controls.SetAddress(CIpAdrDlg::kMask, c.mask);
        shown.controls.SetAddress(CIpAdrDlg::kGateway, c.gateway);
        // Cleared so that a focus set during opening cannot pass for the one the refusal sets.
        shown.controls.focused = 0;
        shown.logic.OnCommand(platform::kIdOk);
        if (c.field == 0) {
            // On to the echo request's check (its dialog, cancelled here).
            EXPECT_TRUE(shown.boxes.shown.empty());
            EXPECT_EQ(shown.dialogs.templates.size(), 1u);
            continue;
        }
        ASSERT_EQ(shown.boxes.shown.size(), 1u);
        const std::string& text = shown.boxes.shown[0].text;
        EXPECT_EQ(text.rfind(res::FormatText(res::kCutOffAddressFormat, ""), 0), 0u) << text;
        EXPECT_GT(text.size(), res::FormatText(res::kCutOffAddressFormat, "").size());
        // The echo check runs in a dialog of its own, so none opened means that nothing was
        // probed.
        EXPECT_TRUE(shown.dialogs.templates.empty());
        // No end code: the dialog stays open so that the value can be corrected.
        EXPECT_FALSE(shown.controls.endedWith.has_value());
        EXPECT_EQ(shown.controls.focused, c.field);
    }
}

}  // namespace
}  // namespace norvane::app
