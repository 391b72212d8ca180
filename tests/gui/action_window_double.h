/*
 * Plays the main window for tests of the device actions: a real dialog with real controls that
 * answers the interface the actions call from plain public members. A test fills the listed
 * records, sets the selection, generation or option, runs an action, and then reads the counters
 * and the records it changed. A row is a reference into one of three record vectors, and
 * write-backs go through the same references. Message boxes and the menu come from the dialog
 * base, while adapters and address probes come from scripted test objects held as members.
 */
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <array>
#include <memory>
#include <vector>

#include "actions/device_action_window.h"
#include "actions/qt/desktop_launcher.h"
#include "address/qt/qt_dialog_runner.h"
#include "fixed_net_info_source.h"
#include "free_address_prober.h"
#include "platform/qt/template_dialog.h"

namespace norvane::testing_support {

// The main window's part in the device actions: the controls the actions
// use, listed records set by the test, one local adapter on
// 192.168.1.0/24, and counts of what the actions asked of it.
class ActionWindowDouble : public platform::TemplateDialog, public actions::DeviceActionWindow {
public:
    ActionWindowDouble() : TemplateDialog(nullptr, 369, 183) {
        AddControl(1000, new QTreeView, 5, 3, 359, 135);
        AddControl(1002, new QLabel, 5, 144, 359, 11);
        const struct {
            int id;
            int x;
        } buttons[] = {{1001, 244}, {1011, 184}, {1024, 124}, {1023, 64}, {1012, 4}};
        for (const auto& button : buttons) {
            AddControl(button.id, new QPushButton(QStringLiteral("b")), button.x, 160, 55, 17);
        }
        source.adapters = {
            net::Adapter("eth0", {0, 0, 0, 0, 0, 1}, "192.168.1.20", "255.255.255.0")};
        prober->fallback = address::testing::ScriptedProber::kTimeout;
    }

    // One listed record per row, rows in the order given.
    void List(uint32_t recordKind, const protocol::DeviceRecord& record) {
        // Record kinds count from 1 and the array from 0, so kind 1 lands in listed[0] and kind 3
        // in listed[2]. Any other kind would index outside the array.
        auto& records = listed[recordKind - 1];
        // The size is taken before the record is added, which makes it the index the record is
        // about to get; in the other order the row would point one past its record. The first
        // field is 1 for kind 1 and 2 for the other kinds.
        refs.push_back(
            {recordKind == 1 ? 1u : 2u, recordKind, static_cast<uint32_t>(records.size())});
        records.push_back(record);
    }

    void StopSearch() override { ++stops; }
    void CloseEndpoint() override { ++closes; }
    bool IsSettingAddress() const override { return settingAddress; }
    void EndAddressSetting() override {
        settingAddress = false;
        ++addressSettingEnds;
    }
    int SelectedRow() const override { return selected; }
    const std::vector<protocol::ListRowRef>& rowRefs() const override { return refs; }
    const std::array<std::vector<protocol::DeviceRecord>, 3>& listedRecords() const override {
        return listed;
    }
    uint64_t ListGeneration() const override { return generation; }
    // Writes only while the list is still as the caller saw it: same generation, index in range
    // and stored record equal to the original. A lookup made at generation 0 is refused once the
    // test sets generation to 1, and the record stays untouched. The range test has to come before
    // the comparison, which reads the record.
    bool WriteBackRecord(uint64_t lookedUp, const protocol::ListRowRef& ref,
                         const protocol::DeviceRecord& original,
                         const protocol::DeviceRecord& edited) override {
        auto& records = listed[ref.recordKind - 1];
        if (lookedUp != generation || ref.index >= records.size() ||
            !(records[ref.index] == original)) {
            return false;
        }
        records[ref.index] = edited;
        return true;
    }
    const actions::COption& Option() const override { return option; }
    platform::MessageBoxes& Boxes() override { return *this; }
    platform::PopupMenu& Menu() override { return *this; }
    platform::Launcher& Launcher() override { return launcher; }
    platform::DialogRunner& Dialogs() override { return dialogs; }
    // The client stays closed, so that nothing is sent from a test.
    int OpenEndpoint() override {
        ++opens;
        return 1;
    }
    protocol::CHostConf_Client& Client() override { return client; }
    // The address itself is dropped; only the flag is kept, until EndAddressSetting clears it.
    // That method counts each call, even when no setting was running.
    void BeginAddressSetting(const protocol::MacAddress&) override { settingAddress = true; }
    // Consulted once by every address asked for.
    net::NetInfoSource& AdapterSource() override {
        ++addressRequests;
        return source;
    }
    std::shared_ptr<address::EchoProber> Prober() override { return prober; }

    std::vector<protocol::ListRowRef> refs;
    std::array<std::vector<protocol::DeviceRecord>, 3> listed;
    int selected = 0;
    uint64_t generation = 0;
    actions::DesktopLauncher launcher{this};
    address::QtDialogRunner dialogs;
    bool settingAddress = false;
    actions::COption option;
    net::FixedSource source;
    // Shared, because Prober() hands out co-ownership: a holder may keep it beyond the window's
    // life, and the test can still script it through this member.
    std::shared_ptr<address::testing::ScriptedProber> prober =
        std::make_shared<address::testing::ScriptedProber>();
    protocol::CHostConf_Client client;
    int stops = 0;
    int closes = 0;
    int opens = 0;
    int addressSettingEnds = 0;
    int addressRequests = 0;
};

}  // namespace norvane::testing_support
