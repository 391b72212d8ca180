// The main window's logic against a toolkit of plain values: which row a
// rebuild selects, the address-setting state, and what the action entry
// points do with no selection and during the wait.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/manage_menu.h"
#include "address/ip_adr_dialog.h"
#include "app/control_ids.h"
#include "app/main_dialog.h"
#include "fixed_net_info_source.h"
#include "free_address_prober.h"
#include "record_builder.h"
#include "res/string_table.h"
#include "res/text_format.h"
#include "res/text_ids.h"
#include "tests/support/fake_toolkit.h"
#include "tests/support/main_window_inspector.h"

namespace norvane::app {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using protocol::MacAddress;
using testing_support::FakeToolkit;
using testing_support::Ip;
using testing_support::RecordBuilder;

MacAddress Mac(uint8_t tail) {
    return {0, 0x90, 0xFE, 0, 0, tail};
}

DeviceRecord Appliance(uint8_t tail, uint32_t address = Ip(10, 1, 0, 11)) {
    return RecordBuilder()
        .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, tail})
        .Address(Block::Primary, address)
        .Build();
}

std::string Text(int id) {
    return std::string(res::LoadString(id));
}

// Counts the addresses asked for: one look at the adapters each.
struct CountingSource : net::FixedSource {
    int asked = 0;
    std::vector<net::AdapterFacts> Adapters() override {
        ++asked;
        return FixedSource::Adapters();
    }
};

class WindowCore : public ::testing::Test {
protected:
    void SetUp() override {
        window.reset();
        fake = FakeToolkit();
        source.asked = 0;
        source.adapters = {net::Adapter("eth0", {0, 0, 0, 0, 0, 1}, "10.1.0.5", "255.255.255.0")};
        prober->fallback = address::testing::ScriptedProber::kTimeout;
        window = std::make_unique<CKESTRILDlg>(fake.Toolkit());
        window->UseAdapters(source, prober);
        ASSERT_TRUE(window->OnInitDialog());
        window->StopSearch();
    }

    void Reply(uint32_t kind, const DeviceRecord& record) {
        window->Client().StoreRecord(record.Image().data(), kind == 1 ? 1 : 2, kind);
        window->OnDevicesChanged(0, 0);
    }
    void UserSelects(int row) {
        fake.list.selected = row;
        window->OnListSelectionChanged();
    }
    // The selected row's table and hardware address.
    std::optional<std::pair<uint32_t, MacAddress>> Selected() const {
        const int row = fake.list.SelectedRow();
        if (row < 0) {
            return std::nullopt;
        }
        const protocol::ListRowRef ref = window->rowRefs()[static_cast<size_t>(row)];
        return std::pair{ref.recordKind,
                         window->listedRecords()[ref.recordKind - 1][ref.index].TableKey(1)};
    }
    // Nothing shown, asked or started since the test began.
    void ExpectNothingDone() const {
        EXPECT_TRUE(fake.menu.shown.empty());
        EXPECT_TRUE(fake.boxes.shown.empty());
        EXPECT_TRUE(fake.launcher.started.empty());
        EXPECT_TRUE(fake.dialogs.templates.empty());
    }
    void ExpectWaitLook(bool waiting) const {
        EXPECT_EQ(fake.controls.ControlText(kStatusLine),
                  waiting ? Text(res::kSettingAddressText) : "");
        EXPECT_EQ(fake.controls.ControlText(kSettingButton),
                  Text(waiting ? res::kAbortText : res::kSettingText));
        for (int id : kAddressSettingDisabled) {
            EXPECT_EQ(fake.controls.IsControlEnabled(id), !waiting) << id;
        }
        EXPECT_TRUE(fake.controls.IsControlEnabled(kSettingButton));
    }

    FakeToolkit fake;
    CountingSource source;
    std::shared_ptr<address::testing::ScriptedProber> prober =
        std::make_shared<address::testing::ScriptedProber>();
    std::unique_ptr<CKESTRILDlg> window;
};

// What happens between the replies of a search.
struct Step {
    enum What { Answer, Select, Wait, NewSearch } what;
    uint32_t kind = 1;
    uint8_t mac = 0;
};
Step Answer(uint8_t mac, uint32_t kind = 1) {
    return {Step::Answer, kind, mac};
}
Step Select(int row) {
    return {Step::Select, 0, static_cast<uint8_t>(row)};
}

TEST_F(WindowCore, ARebuildSelectsRowZeroThePendingRowOrWhatTheUserChose) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        uint32_t kind;
        uint8_t selected;
    } cases[] = {
        {"nothing chosen: row 0, also after a repeated reply",
         {Answer(1), Answer(2), Answer(3), Answer(1)},
         1,
         2},
        {"a chosen appliance stays selected when another answers again",
         {Answer(1), Answer(2), Answer(3), Select(2), Answer(1)},
         1,
         3},
        {"and when it answers again itself",
         {Answer(1), Answer(2), Answer(3), Select(1), Answer(2)},
         1,
         2},
        {"known by its table: the same hardware address in another table is another appliance",
         {Answer(1), Answer(1, 3), Select(1), Answer(1)},
         3,
         1},
        {"a new search forgets the choice",
         {Answer(1), Answer(2), Select(1), {Step::NewSearch}, Answer(1), Answer(2)},
         1,
         1},
        {"the awaited appliance wins over the choice",
         {Answer(1), Answer(2), Answer(3), Select(0), {Step::Wait, 1, 3}, Answer(3)},
         1,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const Step& step : c.steps) {
            switch (step.what) {
                case Step::Answer:
                    Reply(step.kind, Appliance(step.mac));
                    break;
                case Step::Select:
                    UserSelects(step.mac);
                    break;
                case Step::Wait:
                    window->BeginAddressSetting(Mac(step.mac));
                    break;
                case Step::NewSearch:
                    window->StartSearch(CKESTRILDlg::kSearchTicks);
                    break;
            }
        }
        EXPECT_EQ(Selected(), std::pair(c.kind, Mac(c.selected)));
        EXPECT_EQ(Inspect(*window).addressSetting(), 0);
    }
}

TEST_F(WindowCore, TheWaitHasItsLookAndDotsAndEndsWithTheAwaitedReply) {
    // Opening the endpoint empties the tables: first the endpoint, then replies.
    window->OpenEndpoint();
    Reply(1, Appliance(1));
    window->BeginAddressSetting(Mac(7));
    ExpectWaitLook(true);
    EXPECT_EQ(fake.timer.running.size(), 1u);
    const std::string dot = Text(res::kDotText);
    for (int tick = 1; tick <= 16; ++tick) {
        window->OnTimer(*fake.timer.running.begin());
        std::string dots;
        for (int i = 0; i < tick % 16; ++i) {
            dots += dot;
        }
        EXPECT_EQ(fake.controls.ControlText(kStatusLine), Text(res::kSettingAddressText) + dots);
    }
    // Another appliance: the wait goes on and row 0 is selected.
    Reply(1, Appliance(2));
    EXPECT_EQ(Inspect(*window).addressSetting(), 1);
    EXPECT_EQ(fake.list.SelectedRow(), 0);
    // The awaited one, known by its second adapter.
    Reply(1, RecordBuilder()
                 .Flags(protocol::FlagAdapters12)
                 .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 8})
                 .Mac(Block::Adapter1, {0, 0x90, 0xFE, 0, 0, 7})
                 .Build());
    EXPECT_EQ(Inspect(*window).addressSetting(), 0);
    EXPECT_EQ(fake.list.SelectedRow(), 2);
    EXPECT_EQ(fake.controls.ControlText(kSettingButton), Text(res::kSettingText));
    for (int id : kAddressSettingDisabled) {
        EXPECT_TRUE(fake.controls.IsControlEnabled(id)) << id;
    }
    // The rest of the search is still heard, up to the next tick.
    EXPECT_EQ(Inspect(*window).endpointOpen(), 1);
    ASSERT_EQ(fake.timer.running.size(), 1u);
    window->OnTimer(*fake.timer.running.begin());
    EXPECT_EQ(Inspect(*window).endpointOpen(), 0);
    EXPECT_TRUE(fake.timer.running.empty());
}

TEST_F(WindowCore, AnAnsweredWaitKeepsEveryApplianceOfItsSearchAndNamesTheActionToRepeat) {
    const struct {
        int button;  // 0: a double click on the list
        const char* name;
    } cases[] = {
        {kConnectButton, "接続"},
        {kMountButton, "マウント"},
        {0, "設定"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Five appliances on a network this computer does not have.
        for (uint8_t tail = 1; tail <= 5; ++tail) {
            Reply(1, RecordBuilder()
                         .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, tail})
                         .Address(Block::Primary, Ip(192, 168, 5, tail))
                         .Os(0x80)
                         .Build());
        }
        UserSelects(2);
        fake.boxes.answers = {platform::kIdYes};
        fake.menu.answers = {1};
        fake.dialogs.answer = platform::kIdOk;
        fake.dialogs.fill = [](platform::DialogLogic& logic) {
            auto& dialog = static_cast<address::CIpAdrDlg&>(logic);
            dialog.resultAddress = Ip(10, 1, 0, 77);
            dialog.resultMask = Ip(255, 255, 255, 0);
        };
        if (c.button != 0) {
            window->OnCommand(c.button);
        } else {
            window->OnDblclkDeviceList(5, 5);
        }
        ASSERT_EQ(Inspect(*window).addressSetting(), 1);
        ASSERT_EQ(Inspect(*window).endpointOpen(), 1);
        // The set-address request emptied the tables; the awaited appliance
        // answers the next search first, at its new address.
        window->OnTimer(*fake.timer.running.begin());
        Reply(1, RecordBuilder()
                     .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 3})
                     .Address(Block::Primary, Ip(10, 1, 0, 77))
                     .Build());
        EXPECT_EQ(Inspect(*window).addressSetting(), 0);
        EXPECT_EQ(Inspect(*window).endpointOpen(), 1);
        EXPECT_EQ(fake.controls.ControlText(kStatusLine),
                  res::FormatString(res::kAddressSetText, {c.name}));
        for (uint8_t tail : {1, 2, 4, 5}) {
            Reply(1, Appliance(tail, Ip(192, 168, 5, tail)));
        }
        EXPECT_EQ(fake.list.RowCount(), 5);
        EXPECT_EQ(Selected(), std::pair(uint32_t{1}, Mac(3)));
        window->OnTimer(*fake.timer.running.begin());
        EXPECT_EQ(Inspect(*window).endpointOpen(), 0);
        EXPECT_EQ(fake.controls.ControlText(kStatusLine),
                  res::FormatString(res::kAddressSetText, {c.name}));
        // Nothing was started for the action that asked for the address.
        EXPECT_TRUE(fake.launcher.started.empty());
    }
}

TEST_F(WindowCore, AStartThatFailsSaysWhatFailedAndWhatToInstall) {
    const struct {
        int button;
        uint32_t flags;
        int text;
        const char* subject;
    } cases[] = {
        {kConnectButton, 0, res::kNoShareHandlerText, "10.1.0.11"},
        {kSettingButton, protocol::FlagRemoteDesktop, res::kNoRemoteDesktopText, "10.1.0.11"},
        {kSettingButton, 0, res::kBrowserFailedText, "http://10.1.0.11:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        Reply(1, RecordBuilder()
                     .Address(Block::Primary, Ip(10, 1, 0, 11))
                     .Os(c.flags == 0 ? 0x80 : 0)
                     .Flags(c.flags)
                     .Build());
        fake.launcher.failing = true;
        window->OnCommand(c.button);
        ASSERT_EQ(fake.launcher.started.size(), 1u);
        ASSERT_EQ(fake.boxes.shown.size(), 1u);
        EXPECT_EQ(fake.boxes.shown[0].text, res::FormatString(c.text, {c.subject}));
        EXPECT_EQ(fake.boxes.shown[0].caption, Text(res::kProductNameText));
        EXPECT_EQ(fake.boxes.shown[0].type, platform::kMbOk | platform::kMbIconExclamation);
    }
    // A launcher that outlives the window reports to nobody.
    FakeToolkit alone;
    { CKESTRILDlg gone(alone.Toolkit()); }
    alone.launcher.failing = true;
    alone.launcher.OpenShares("10.1.0.11");
    EXPECT_TRUE(alone.boxes.shown.empty());
}

TEST_F(WindowCore, TheRowMenuOffersWhatTheButtonsDoForItsAppliance) {
    // Without the buttons' mnemonics: a menu shows its texts as given.
    const std::string setting = res::WithoutMnemonic(Text(res::kSettingText));
    const std::string connect = res::WithoutMnemonic(res::Translate("Dialog", "接続(&C)"));
    const std::string mount = res::WithoutMnemonic(res::Translate("Dialog", "マウント(&M)"));
    const std::string call = res::WithoutMnemonic(res::Translate("Dialog", "ナスコール(&N)"));
    const std::string web(res::Translate("Menu", "Web UI で接続"));
    const std::string rdp(res::Translate("Menu", "リモートデスクトップで接続"));
    const std::string duvavi(res::Translate("Menu", "DUVAVI に接続"));
    // What the menu shows: "text" of each entry, "-" a separator, "(text)"
    // a disabled one.
    const auto shown = [this] {
        std::vector<std::string> entries;
        for (const platform::MenuItem& item : window->RowActionItems()) {
            entries.push_back(item.separator ? "-"
                              : item.enabled ? item.text
                                             : "(" + item.text + ")");
        }
        return entries;
    };
    const struct {
        const char* name;
        uint32_t os;
        uint32_t flags;
        const char* duvavi;
        std::vector<std::string> entries;
    } cases[] = {
        {"every way", 0x80, protocol::FlagRemoteDesktop, "/d", {web, rdp, duvavi}},
        {"one way", 0, protocol::FlagRemoteDesktop, "", {rdp}},
        {"none: the button itself", 0, 0, "", {setting}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_TRUE(shown().empty());  // no row
        Reply(1, RecordBuilder()
                     .Address(Block::Primary, Ip(10, 1, 0, 11))
                     .Os(c.os)
                     .Flags(c.flags)
                     .Text(protocol::kDuvaviUrlTail, c.duvavi)
                     .Build());
        std::vector<std::string> expected = c.entries;
        for (const std::string& entry : {std::string("-"), connect, mount, call}) {
            expected.push_back(entry);
        }
        EXPECT_EQ(shown(), expected);
        // Disabled as the buttons are, and during the wait.
        window->OpenEndpoint();
        window->BeginAddressSetting(Mac(9));
        for (const std::string& entry : shown()) {
            EXPECT_TRUE(entry == "-" || entry.starts_with("(")) << entry;
        }
        window->EndAddressSetting();
        fake.controls.EnableControl(kMountButton, false);
        EXPECT_EQ(shown()[expected.size() - 2], "(" + mount + ")");
    }

    // A way runs at once, without the management menu; the buttons' entries
    // do what their buttons do, on the selected row.
    SetUp();
    Reply(1, Appliance(1));
    Reply(1, RecordBuilder()
                 .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 2})
                 .Address(Block::Primary, Ip(10, 1, 0, 12))
                 .Os(0x80)
                 .Flags(protocol::FlagRemoteDesktop)
                 .Build());
    UserSelects(1);
    window->OnRowAction(actions::CommandRemoteDesktop, 40, 50);
    window->OnRowAction(kConnectButton, 40, 50);
    window->OnRowAction(kSettingButton, 40, 50);
    EXPECT_EQ(fake.launcher.started,
              (std::vector<std::string>{"rdp 10.1.0.12", "shares 10.1.0.12"}));
    ASSERT_EQ(fake.menu.shown.size(), 1u);
    EXPECT_EQ(fake.menu.shown[0].x, 40);
    EXPECT_EQ(fake.menu.shown[0].y, 50);
}

TEST_F(WindowCore, WithoutABrowserTheQuestionsNoIsRememberedAndItsYesEndsTheProgram) {
    for (const int answer : {platform::kIdNo, platform::kIdYes}) {
        SCOPED_TRACE(answer);
        FakeToolkit start;
        start.launcher.defaultBrowser = false;
        start.boxes.answers = {answer};
        CKESTRILDlg first(start.Toolkit());
        EXPECT_EQ(first.OnInitDialog(), answer == platform::kIdNo);
        ASSERT_EQ(start.boxes.shown.size(), 1u);
        EXPECT_EQ(start.boxes.shown[0].text, Text(res::kNoBrowserQuestion));
        EXPECT_EQ(start.boxes.shown[0].type, platform::kMbYesNo | platform::kMbIconExclamation);
        // The next start, with the same profile.
        start.boxes.shown.clear();
        start.boxes.answers = {platform::kIdYes};
        CKESTRILDlg next(start.Toolkit());
        if (answer == platform::kIdNo) {
            EXPECT_TRUE(next.OnInitDialog());
            EXPECT_TRUE(start.boxes.shown.empty());
            EXPECT_EQ(next.Option().optionBits, actions::OptionOpenThroughDesktop);
        } else {
            EXPECT_FALSE(next.OnInitDialog());
            EXPECT_EQ(start.boxes.shown.size(), 1u);
        }
    }
}

constexpr int kActionButtonIds[] = {kSettingButton, kNasCallButton, kConnectButton, kMountButton};

TEST_F(WindowCore, EntryPointsWithoutASelectedRowOnlyStopTheSearch) {
    Reply(1, RecordBuilder(RecordBuilder()
                               .Address(Block::Primary, Ip(10, 1, 0, 11))
                               .Os(0x80)
                               .Flags(protocol::FlagRemoteDesktop | protocol::FlagDeviceCall))
                 .Build());
    fake.list.selected = -1;
    for (int id : kActionButtonIds) {
        SCOPED_TRACE(id);
        fake.controls.SetControlText(kStatusLine, "searching");
        window->OnCommand(id);
        EXPECT_EQ(fake.controls.ControlText(kStatusLine), "");
        EXPECT_EQ(fake.controls.ControlText(kReSearchButton), Text(res::kReSearchText));
    }
    fake.controls.SetControlText(kStatusLine, "searching");
    window->OnDblclkDeviceList(5, 5);
    EXPECT_EQ(fake.controls.ControlText(kStatusLine), "");
    ExpectNothingDone();
}

TEST_F(WindowCore, DuringTheWaitButtonsEndItAndTheDisabledListTakesNoDoubleClick) {
    Reply(1, Appliance(1));
    for (int id : kActionButtonIds) {
        SCOPED_TRACE(id);
        window->OpenEndpoint();
        window->BeginAddressSetting(Mac(9));
        window->OnCommand(id);
        EXPECT_EQ(Inspect(*window).addressSetting(), 0);
        ExpectWaitLook(false);
    }
    window->OpenEndpoint();
    window->BeginAddressSetting(Mac(9));
    window->OnDblclkDeviceList(5, 5);
    EXPECT_EQ(Inspect(*window).addressSetting(), 1);
    EXPECT_EQ(Inspect(*window).endpointOpen(), 1);
    EXPECT_EQ(fake.timer.running.size(), 1u);
    ExpectNothingDone();
}

TEST_F(WindowCore, ACallWithoutTheFlagShowsMessage130BeforeAnyAddress) {
    Reply(2, Appliance(1));
    window->OnCommand(kNasCallButton);
    ASSERT_EQ(fake.boxes.shown.size(), 1u);
    EXPECT_EQ(fake.boxes.shown[0].text, Text(res::kNotSupportedText));
    EXPECT_EQ(fake.boxes.shown[0].caption, Text(res::kProductNameText));
    EXPECT_EQ(source.asked, 0);
}

TEST_F(WindowCore, ACallAsksTheAddressOnceAndLeavesTheEndpointClosed) {
    Reply(1, RecordBuilder(RecordBuilder()
                               .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 1})
                               .Address(Block::Primary, Ip(10, 1, 0, 32)))
                 .Flags(protocol::FlagDeviceCall)
                 .Build());
    window->OnCommand(kNasCallButton);
    EXPECT_EQ(source.asked, 1);
    EXPECT_EQ(Inspect(*window).endpointOpen(), 0);
    EXPECT_EQ(fake.controls.ControlText(kReSearchButton), Text(res::kReSearchText));
    // No question: at most the word that the send failed, where the test's
    // network has no route to the appliance.
    ASSERT_LE(fake.boxes.shown.size(), 1u);
    if (!fake.boxes.shown.empty()) {
        const std::string text = res::FormatString(res::kCallNotSentText, {"10.1.0.32", "\x01"});
        EXPECT_EQ(fake.boxes.shown[0].text.rfind(text.substr(0, text.find('\x01')), 0), 0u);
    }
}

TEST_F(WindowCore, TheTemporaryAddressStaysInTheListedRecordUntilTheNextRebuild) {
    Reply(1, Appliance(1, Ip(192, 168, 5, 9)));
    fake.boxes.answers = {platform::kIdYes};
    fake.dialogs.answer = platform::kIdOk;
    fake.dialogs.fill = [](platform::DialogLogic& logic) {
        auto& dialog = static_cast<address::CIpAdrDlg&>(logic);
        dialog.resultAddress = Ip(10, 1, 0, 77);
        dialog.resultMask = Ip(255, 255, 255, 0);
    };
    window->OnCommand(kConnectButton);
    ASSERT_EQ(Inspect(*window).addressSetting(), 1);
    EXPECT_EQ(window->listedRecords()[0][0].GetBlock(Block::Primary).address, Ip(10, 1, 0, 77));
    EXPECT_TRUE(fake.launcher.started.empty());
    // 中止, then 接続 again: the temporary address at once.
    window->OnCommand(kSettingButton);
    window->OnCommand(kConnectButton);
    EXPECT_EQ(fake.launcher.started, std::vector<std::string>{"shares 10.1.0.77"});
    EXPECT_EQ(fake.boxes.shown.size(), 1u);
    EXPECT_EQ(fake.dialogs.templates, std::vector<int>{address::CIpAdrDlg::kTemplate});
    // A reply rebuilds the list from the tables: the appliance's own report.
    Reply(1, Appliance(1, Ip(192, 168, 5, 9)));
    EXPECT_EQ(window->listedRecords()[0][0].GetBlock(Block::Primary).address, Ip(192, 168, 5, 9));
}

TEST_F(WindowCore, AManagementPageThatWouldLeaveTheApplianceIsNotOpened) {
    const struct {
        const char* tail;
        const char* opened;  // nullptr: refused with a message
    } cases[] = {
        {"/path", "url http://10.1.0.11/path"},
        {":8080/admin", "url http://10.1.0.11:8080/admin"},
        {"?page=1", "url http://10.1.0.11?page=1"},
        {"#top", "url http://10.1.0.11#top"},
        {"@evil.example/login", nullptr},
        {".evil.example:80/", nullptr},
        {":80@evil.example/", nullptr},
        {"1.evil.example/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        SetUp();
        Reply(1, RecordBuilder()
                     .Address(Block::Primary, Ip(10, 1, 0, 11))
                     .Text(protocol::kRavarOdorUrlTail, c.tail)
                     .Build());
        window->OnCommand(kSettingButton);
        if (c.opened != nullptr) {
            EXPECT_EQ(fake.launcher.started, std::vector<std::string>{c.opened});
            EXPECT_TRUE(fake.boxes.shown.empty());
        } else {
            EXPECT_TRUE(fake.launcher.started.empty());
            ASSERT_EQ(fake.boxes.shown.size(), 1u);
            EXPECT_EQ(fake.boxes.shown[0].text, Text(res::kForeignHostUrlText));
        }
    }
}

}  // namespace
}  // namespace norvane::app
