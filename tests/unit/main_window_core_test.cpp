// The main window's logic against a toolkit of plain values: which row a
// rebuild selects, the address-setting state, and what the action entry
// points do with no selection and during the wait.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "address/ip_adr_dialog.h"
#include "app/control_ids.h"
#include "app/main_dialog.h"
#include "fixed_net_info_source.h"
#include "free_address_prober.h"
#include "record_builder.h"
#include "res/string_table.h"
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

// Builds the same hardware address that Appliance stores for that tail, so Mac(3) names the
// appliance made by Appliance(3) when a test checks the selection or starts a wait.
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

// Runs a real window against fakes: tests feed it replies, selections, commands and timer ticks,
// then read the outcome from the fake controls, the logs of boxes, dialogs and launches, and the
// inspector.
class WindowCore : public ::testing::Test {
protected:
    void SetUp() override {
        // The old window goes first because it was built on fake.Toolkit(). Left until the
        // assignment below, its destructor would run after the fake had been overwritten.
        window.reset();
        fake = FakeToolkit();
        source.asked = 0;
        source.adapters = {net::Adapter("eth0", {0, 0, 0, 0, 0, 1}, "10.1.0.5", "255.255.255.0")};
        prober->fallback = address::testing::ScriptedProber::kTimeout;
        window = std::make_unique<CKESTRILDlg>(fake.Toolkit());
        window->UseAdapters(source, prober);
        ASSERT_TRUE(window->OnInitDialog());
        // Tests begin with no search under way; those that count the running timers expect to find
        // just the one of the wait.
        window->StopSearch();
    }

    // Delivers a reply without a socket: the record goes into the client's table for its kind,
    // then the window is told to rebuild its list. The second argument is 1 for kind 1 and 2 for
    // the other kinds, while the third keeps the kind itself, so kind 3 is stored as (2, 3).
    void Reply(uint32_t kind, const DeviceRecord& record) {
        window->Client().StoreRecord(record.Image().data(), kind == 1 ? 1 : 2, kind);
        window->OnDevicesChanged(0, 0);
    }
    // The row is set before the notification, so the handler already finds the new selection in
    // the list.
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
        // The row leads to its record in two steps. recordKind counts from 1 and the tables from
        // 0, so a row of kind 3 with index 0 is listedRecords()[2][0]. The key is taken as
        // TableKey(1) for every kind because Appliance fills in the primary hardware address
        // alone, and the cases name appliances by that.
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
    // The status text is compared whole, so this fits only the moment before the first tick adds a
    // dot, or the time after the wait has ended.
    void ExpectWaitLook(bool waiting) const {
        EXPECT_EQ(fake.controls.ControlText(kStatusLine),
                  waiting ? Text(res::kSettingAddressText) : "");
        EXPECT_EQ(fake.controls.ControlText(kSettingButton),
                  Text(waiting ? res::kAbortText : res::kSettingText));
        for (int id : kAddressSettingDisabled) {
            EXPECT_EQ(fake.controls.IsControlEnabled(id), !waiting) << id;
        }
        // The setting button stays enabled in both states: during the wait it carries the abort
        // text and is the user's way out.
        EXPECT_TRUE(fake.controls.IsControlEnabled(kSettingButton));
    }

    // Members are destroyed in reverse order, so the window, declared last, goes before the
    // toolkit, source and prober it was given.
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
    // A hardware address tail for Answer and Wait, but the row number for Select.
    uint8_t mac = 0;
};
Step Answer(uint8_t mac, uint32_t kind = 1) {
    return {Step::Answer, kind, mac};
}
Step Select(int row) {
    return {Step::Select, 0, static_cast<uint8_t>(row)};
}

// The cases rest on the order of the rows: a repeated reply moves its appliance to the end. After
// the answers 1, 2, 3, 1 the rows are 2, 3, 1, so row 0 is appliance 2. With appliance 3 chosen at
// row 2, the same repeat moves it to row 1, and the selection has to follow the appliance, not the
// row number.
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
        // Each case needs a window with empty tables and no remembered choice, so the fixture is
        // built afresh, also for the first case.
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
        // Only the last case starts a wait, and there the awaited reply must have ended it; in the
        // others this shows that none began.
        EXPECT_EQ(Inspect(*window).addressSetting(), 0);
    }
}

TEST_F(WindowCore, TheWaitHasItsLookAndDotsAndEndsWithTheAwaitedReply) {
    // Opening the endpoint empties the tables: first the endpoint, then replies.
    window->OpenEndpoint();
    Reply(1, Appliance(1));
    // No listed appliance has this address yet, so the wait can't end at once.
    window->BeginAddressSetting(Mac(7));
    ExpectWaitLook(true);
    EXPECT_EQ(fake.timer.running.size(), 1u);
    const std::string dot = Text(res::kDotText);
    // The dots number tick modulo 16: tick 15 shows fifteen of them, and tick 16 shows none and
    // starts over.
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
    // Appliance 2 was added at row 1, so row 0 shows that an unrelated reply doesn't draw the
    // selection to itself.
    EXPECT_EQ(fake.list.SelectedRow(), 0);
    // The awaited one, known by its second adapter.
    Reply(1, RecordBuilder()
                 .Flags(protocol::FlagAdapters12)
                 .Mac(Block::Primary, {0, 0x90, 0xFE, 0, 0, 8})
                 .Mac(Block::Adapter1, {0, 0x90, 0xFE, 0, 0, 7})
                 .Build());
    // The primary address ends in 8 and only the Adapter1 block carries the awaited 7, so
    // comparing primary addresses alone would let the wait run on.
    EXPECT_EQ(Inspect(*window).addressSetting(), 0);
    // Ending the wait also closes the endpoint that the test opened at its start, and stops the
    // timer.
    EXPECT_EQ(Inspect(*window).endpointOpen(), 0);
    EXPECT_TRUE(fake.timer.running.empty());
    // Third reply, third row: the awaited appliance is selected although row 0 was selected
    // before.
    EXPECT_EQ(fake.list.SelectedRow(), 2);
    ExpectWaitLook(false);
}

constexpr int kActionButtonIds[] = {kSettingButton, kNasCallButton, kConnectButton, kMountButton};

TEST_F(WindowCore, EntryPointsWithoutASelectedRowOnlyStopTheSearch) {
    // The record carries an address, an OS code and both feature flags, so that the missing
    // selection is what holds the actions back, not a missing feature.
    Reply(1, RecordBuilder(RecordBuilder()
                               .Address(Block::Primary, Ip(10, 1, 0, 11))
                               .Os(0x80)
                               .Flags(protocol::FlagRemoteDesktop | protocol::FlagDeviceCall))
                 .Build());
    // The reply has selected row 0, so the selection is taken away again in the fake list.
    fake.list.selected = -1;
    for (int id : kActionButtonIds) {
        SCOPED_TRACE(id);
        // The text is put back before each command, so an empty status line shows that this very
        // command stopped the search.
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
        // The wait that ended in the previous turn closed the endpoint, so each button gets a
        // newly opened one.
        window->OpenEndpoint();
        window->BeginAddressSetting(Mac(9));
        window->OnCommand(id);
        EXPECT_EQ(Inspect(*window).addressSetting(), 0);
        ExpectWaitLook(false);
    }
    window->OpenEndpoint();
    window->BeginAddressSetting(Mac(9));
    // The list is disabled during the wait, so a double click that still arrives must leave the
    // wait, its timer and the endpoint as they are.
    window->OnDblclkDeviceList(5, 5);
    EXPECT_EQ(Inspect(*window).addressSetting(), 1);
    EXPECT_EQ(Inspect(*window).endpointOpen(), 1);
    EXPECT_EQ(fake.timer.running.size(), 1u);
    // The logs have not been cleared since the test began, so this covers the buttons above too:
    // each ended the wait without also carrying out its own action.
    ExpectNothingDone();
}

TEST_F(WindowCore, ACallWithoutTheFlagShowsMessage130BeforeAnyAddress) {
    Reply(2, Appliance(1));
    window->OnCommand(kNasCallButton);
    ASSERT_EQ(fake.boxes.shown.size(), 1u);
    EXPECT_EQ(fake.boxes.shown[0].text, Text(res::kNotSupportedText));
    EXPECT_EQ(fake.boxes.shown[0].caption, Text(res::kProductNameText));
    // The flag is checked before the adapters are looked at, so a refused call costs no address
    // lookup.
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
    // The call may need the endpoint, but must not leave it open once it is done.
    EXPECT_EQ(Inspect(*window).endpointOpen(), 0);
    EXPECT_EQ(fake.controls.ControlText(kReSearchButton), Text(res::kReSearchText));
    EXPECT_TRUE(fake.boxes.shown.empty());
}

TEST_F(WindowCore, TheTemporaryAddressStaysInTheListedRecordUntilTheNextRebuild) {
    Reply(1, Appliance(1, Ip(192, 168, 5, 9)));
    fake.boxes.answers = {platform::kIdYes};
    fake.dialogs.answer = platform::kIdOk;
    // Stands in for the user's typing. The cast is unchecked and relies on the address dialog
    // being the only one opened here, which the template check further down confirms.
    fake.dialogs.fill = [](platform::DialogLogic& logic) {
        auto& dialog = static_cast<address::CIpAdrDlg&>(logic);
        dialog.resultAddress = Ip(10, 1, 0, 77);
        dialog.resultMask = Ip(255, 255, 255, 0);
    };
    window->OnCommand(kConnectButton);
    ASSERT_EQ(Inspect(*window).addressSetting(), 1);
    // The temporary address is written into the listed record as soon as the wait begins, before
    // the appliance has answered.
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
            // A refusal has two halves: nothing is launched, and the user is told why.
            EXPECT_TRUE(fake.launcher.started.empty());
            ASSERT_EQ(fake.boxes.shown.size(), 1u);
            EXPECT_EQ(fake.boxes.shown[0].text, Text(res::kForeignHostUrlText));
        }
    }
}

}  // namespace
}  // namespace norvane::app
