/*
 * Checks which ways of managing an appliance are offered for its record and what is then started.
 * OfferBits is compared first; then ManageDevice runs on a window double while a modal answerer
 * plays the user. Browsers and remote desktop clients are replaced by recorders in a FakeDesktop,
 * which note the arguments of each run under a tag. Those programs run on their own, so the tests
 * wait for the expected runs and then a little longer for surplus ones. The later tests cover the
 * choice of the remote desktop program alone.
 */
#include "actions/manage_menu.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "action_window_double.h"
#include "actions/device_actions.h"
#include "actions/qt/remote_desktop.h"
#include "fake_desktop.h"
#include "main_window_support.h"
#include "record_builder.h"
#include "res/string_table.h"

namespace norvane::actions {
namespace {

using protocol::Block;
using protocol::DeviceRecord;
using protocol::FlagRemoteDesktop;
using Runs = std::vector<std::vector<std::string>>;
using app::OfferDuvavi;
using app::OfferRavarOdor;
using app::OfferRemoteDesktop;
using app::OfferWebUi;
using testing_support::ActionWindowDouble;
using testing_support::FakeDesktop;
using testing_support::Ip;
using testing_support::ModalAnswerer;
using testing_support::RecordBuilder;

// What the user saw: the menu's items ("-" for a separator) and where it
// opened, or the message box's text.
struct Seen {
    bool menu = false;
    std::vector<std::string> items;
    QPoint position;
    std::string message;
};

// Chooses `command` in the menu (0 dismisses it) and confirms a message box.
std::unique_ptr<ModalAnswerer> Answer(Seen& seen, int command) {
    // The callback writes to seen by reference, so seen has to outlive the returned answerer;
    // callers declare it first.
    return std::make_unique<ModalAnswerer>([&seen, command](QWidget* shown) {
        if (auto* menu = qobject_cast<QMenu*>(shown)) {
            seen.menu = true;
            seen.position = menu->pos();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                // Only items that are drawn get recorded. If the menu collapsed a leading
                // separator, the case whose list begins with "-" would fail.
                if (menu->actionGeometry(action).isEmpty()) {
                    continue;  // a collapsed separator
                }
                seen.items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
                // A separator carries no data, which toInt reads as 0. Without the separator
                // check, the command 0 that dismisses the menu would match it.
                if (!action->isSeparator() && action->data().toInt() == command) {
                    chosen = action;
                }
            }
            if (chosen != nullptr) {
                // The item is chosen as a keyboard user would do it, made active and confirmed
                // with Return, so the menu itself reports the choice.
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
            return false;
        }
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            // Text and title are joined with a bar, in the same form as message130 below, so one
            // comparison covers both.
            seen.message = box->text().toStdString() + "|" + box->windowTitle().toStdString();
            box->button(QMessageBox::Ok)->click();
        }
        return false;
    });
}

// A record on the local network at 192.168.1.n, no Web UI port.
RecordBuilder At(int n) {
    // All records share one MAC address, which is enough because a case lists only one at a time.
    // The differing n identifies the case in the recorded URL.
    RecordBuilder builder;
    builder.Address(Block::Primary, Ip(192, 168, 1, n)).Mac(Block::Primary, {2, 0, 0, 0, 0, 1});
    return builder;
}

// The port shows in the expected URLs: -1 gives an address with no port, 0 is written as ":0" and
// 8080 as ":8080".
DeviceRecord WithPort(RecordBuilder builder, int32_t port) {
    DeviceRecord record = builder.Build();
    record.SetWebUiPort(port);
    return record;
}

// For kinds 1 and 3 the cases offer the Web UI when this bit is set in the OS value. Kind 2 goes
// by the port: with the bit set and port 0x00FFFFFF nothing is offered, while port -1 without the
// bit is.
constexpr int kWebUiOs = 0x80;
const std::vector<std::string> kAllItems = {
    "Web UI で接続", "-", "リモートデスクトップで接続", "-", "RavarOdor に接続", "-",
    "DUVAVI に接続"};

TEST(ManageDevice, OffersStartsAndAsksAsTheRecordSays) {
    FakeDesktop desktop;
    ActionWindowDouble window;
    // The browser is set by path in the window's options, whereas the remote desktop client below
    // is found by its program name.
    window.option.browserPath = desktop.Recorder("browser", "browser").toStdString();
    desktop.Recorder("xfreerdp", "rdp");
    const std::string message130 =
        std::string(res::LoadString(130)) + "|" + std::string(res::LoadString(121));
    // Spaces, quotes, a semicolon, a command substitution and something like an option: passed
    // through a shell or split at spaces, this would not reach the browser as one argument.
    const std::string tricky = "/a b;'\"$(x)` -x";
    // The number of offered ways decides the course. One way starts at once, and several open a
    // menu. With none, kinds 1 and 3 open the https page on port 8098 and kind 2 shows message
    // 130. In the row with 0x180 & ~0x80 the OS value is 0x100, so the Web UI bit is clear and the
    // secure page is expected.
    const struct {
        const char* name;
        uint32_t kind;
        DeviceRecord record;
        uint8_t bits;
        std::vector<std::string> menu;  // empty: no menu
        int command;                    // chosen in the menu; 0 dismisses it
        std::string url;                // opened in the browser
        std::string rdp;                // the client's argument
        bool message = false;           // message 130
    } cases[] = {
        {"kind 1 Web UI alone",
         1,
         WithPort(At(11).Os(kWebUiOs), -1),
         OfferWebUi,
         {},
         0,
         "http://192.168.1.11",
         ""},
        {"kind 1 OS bit above the low byte",
         1,
         WithPort(At(12).Os(0x180 & ~0x80), -1),
         0,
         {},
         0,
         "https://192.168.1.12:8098",
         ""},
        {"kind 1 nothing: secure page",
         1,
         WithPort(At(13), -1),
         0,
         {},
         0,
         "https://192.168.1.13:8098",
         ""},
        {"kind 3 nothing: secure page",
         3,
         WithPort(At(14), -1),
         0,
         {},
         0,
         "https://192.168.1.14:8098",
         ""},
        {"kind 2 nothing: message",
         2,
         WithPort(At(15).Os(kWebUiOs), 0x00FFFFFF),
         0,
         {},
         0,
         "",
         "",
         true},
        {"kind 2 port -1 offers the Web UI",
         2,
         WithPort(At(16), -1),
         OfferWebUi,
         {},
         0,
         "http://192.168.1.16",
         ""},
        {"kind 2 port and path",
         2,
         WithPort(At(17).Text(protocol::kWebUiPath, "admin/index.html"), 8080),
         OfferWebUi,
         {},
         0,
         "http://192.168.1.17:8080/admin/index.html",
         ""},
        {"kind 3 port 0, OS bit",
         3,
         WithPort(At(18).Os(kWebUiOs), 0),
         OfferWebUi,
         {},
         0,
         "http://192.168.1.18:0",
         ""},
        {"kind 1 DUVAVI alone",
         1,
         WithPort(At(19).Text(protocol::kDuvaviUrlTail, "/duvavi"), -1),
         OfferDuvavi,
         {},
         0,
         "http://192.168.1.19/duvavi",
         ""},
        {"kind 3 RavarOdor alone",
         3,
         WithPort(At(20).Text(protocol::kRavarOdorUrlTail, ":81/ro"), -1),
         OfferRavarOdor,
         {},
         0,
         "http://192.168.1.20:81/ro",
         ""},
        {"kind 1 Remote Desktop alone",
         1,
         WithPort(At(21).Flags(FlagRemoteDesktop), -1),
         OfferRemoteDesktop,
         {},
         0,
         "",
         "/v:192.168.1.21"},
        {"menu begins with a separator",
         1,
         WithPort(At(22).Flags(FlagRemoteDesktop).Text(protocol::kRavarOdorUrlTail, "/ro"), -1),
         OfferRemoteDesktop | OfferRavarOdor,
         {"-", "リモートデスクトップで接続", "-", "RavarOdor に接続"},
         CommandRavarOdor,
         "http://192.168.1.22/ro",
         ""},
        {"every way, Remote Desktop chosen", 2,
         WithPort(At(23)
                      .Flags(FlagRemoteDesktop)
                      .Text(protocol::kRavarOdorUrlTail, "/ro")
                      .Text(protocol::kDuvaviUrlTail, "/du"),
                  80),
         0x0F, kAllItems, CommandRemoteDesktop, "", "/v:192.168.1.23"},
        {"every way, Web UI chosen", 1,
         WithPort(At(24)
                      .Os(kWebUiOs)
                      .Flags(FlagRemoteDesktop)
                      .Text(protocol::kRavarOdorUrlTail, "/ro")
                      .Text(protocol::kDuvaviUrlTail, "/du"),
                  -1),
         0x0F, kAllItems, CommandWebUi, "http://192.168.1.24", ""},
        {"menu dismissed",
         2,
         WithPort(At(25).Text(protocol::kDuvaviUrlTail, "/du"), 80),
         OfferWebUi | OfferDuvavi,
         {"Web UI で接続", "-", "DUVAVI に接続"},
         0,
         "",
         ""},
        {"tail stays one argument",
         3,
         WithPort(At(26).Os(kWebUiOs).Text(protocol::kDuvaviUrlTail, tricky), -1),
         OfferWebUi | OfferDuvavi,
         {"Web UI で接続", "-", "DUVAVI に接続"},
         CommandDuvavi,
         "http://192.168.1.26" + tricky,
         ""},
    };
    // Expected runs are gathered over all cases and compared once at the end, because the started
    // programs leave their records at their own pace. The table yields 12 URLs and 2 remote
    // desktop runs.
    Runs urls;
    Runs rdp;
    // The window is moved off the origin to show that the menu position is in screen coordinates:
    // if 150, 120 were taken relative to the window, the menu would open near 250, 220.
    window.move(100, 100);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OfferBits(c.kind, c.record), c.bits);
        // The previous case's record and reference must go, or the lookup could find the wrong
        // appliance.
        window.listed = {};
        window.refs.clear();
        window.List(c.kind, c.record);
        window.addressRequests = 0;
        Seen seen;
        const auto answerer = Answer(seen, c.command);
        int choice = 0;
        const auto device = LookUpSelectedDevice(window);
        // An assertion rather than an expectation, because the result is dereferenced in the next
        // line.
        ASSERT_TRUE(device);
        ManageDevice(window, *device, 150, 120, choice);
        EXPECT_EQ(seen.menu, !c.menu.empty());
        EXPECT_EQ(seen.items, c.menu);
        if (seen.menu) {
            EXPECT_EQ(seen.position, QPoint(150, 120));
        }
        // Cases without a menu also have command 0, so the command alone does not mean that the
        // user dismissed something.
        const bool dismissed = !c.menu.empty() && c.command == 0;
        // One address request is expected even where only the message appears; just a dismissed
        // menu makes none.
        EXPECT_EQ(window.addressRequests, dismissed ? 0 : 1);
        EXPECT_EQ(seen.message, c.message ? message130 : "");
        if (!c.url.empty()) {
            // A run is a list of arguments, here with exactly one element. A URL split at its
            // spaces would give a longer list and fail the comparison.
            urls.push_back({c.url});
        }
        if (!c.rdp.empty()) {
            rdp.push_back({c.rdp});
        }
    }
    // Sorting takes the order of the table out of the comparison.
    std::sort(urls.begin(), urls.end());
    std::sort(rdp.begin(), rdp.end());
    EXPECT_EQ(desktop.WaitForRuns("browser", urls.size()), urls);
    EXPECT_EQ(desktop.WaitForRuns("rdp", rdp.size()), rdp);
    // Nothing further arrives late.
    QTest::qWait(200);
    EXPECT_EQ(desktop.Runs("browser").size(), urls.size());
    EXPECT_EQ(desktop.Runs("rdp").size(), rdp.size());
}

// A registered handler for rdp links wins over the clients on the path, and each client has its
// own form of argument: /v: for xfreerdp, -c with an rdp URL for remmina, the bare address for
// rdesktop.
TEST(RemoteDesktop, DesktopHandlerElseTheFirstClientOnPath) {
    const struct {
        const char* name;
        bool handler;
        // The order here is only that of installing. The second case lists rdesktop first and
        // still expects xfreerdp to start.
        std::vector<const char*> clients;
        const char* started;  // tag of the run
        std::vector<std::string> arguments;
    } cases[] = {
        {"handler first", true, {"xfreerdp"}, "handler", {"rdp://10.0.0.7"}},
        {"xfreerdp before rdesktop", false, {"rdesktop", "xfreerdp"}, "xfreerdp", {"/v:10.0.0.7"}},
        {"remmina", false, {"remmina", "rdesktop"}, "remmina", {"-c", "rdp://10.0.0.7"}},
        {"rdesktop", false, {"rdesktop"}, "rdesktop", {"10.0.0.7"}},
    };
    // One desktop for every case: GLib reads the XDG folders once per process.
    // The handler goes with its program, after the first case.
    FakeDesktop desktop;
    desktop.RegisterHandler("handler", {"x-scheme-handler/rdp"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler's program is not put back once removed, so a case that needs it must come
        // before those that do not.
        if (!c.handler) {
            QFile::remove(desktop.Path("bin/handler-handler"));
        }
        for (const char* client : {"xfreerdp", "remmina", "rdesktop"}) {
            QFile::remove(desktop.Path("bin/") + client);
        }
        // Runs are kept by tag across cases; without this, a case that reuses a client would also
        // see its earlier runs.
        desktop.ForgetRuns();
        for (const char* client : c.clients) {
            desktop.Recorder(client, client);
        }
        StartRemoteDesktop("10.0.0.7");
        EXPECT_EQ(desktop.WaitForRuns(c.started, 1), Runs{c.arguments});
        // Gives a second client, started in error, time to leave its record before the check that
        // the others stayed idle.
        QTest::qWait(100);
        for (const char* client : c.clients) {
            // Both sides are character pointers, and comparing them directly would compare
            // addresses instead of names.
            if (std::string(client) != c.started) {
                EXPECT_TRUE(desktop.Runs(client).empty()) << client;
            }
        }
    }
}

TEST(RemoteDesktop, NoClientStartsNothing) {
    FakeDesktop desktop;
    // With neither handler nor client present, the call has to return normally; the wait covers a
    // process that would start in the background.
    StartRemoteDesktop("10.0.0.7");
    QTest::qWait(100);
    EXPECT_TRUE(desktop.Runs("handler").empty());
}

}  // namespace
}  // namespace norvane::actions
