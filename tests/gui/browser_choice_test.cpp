/*
 * Checks how a browser is chosen and how a web address is opened, against a throwaway desktop
 * built in a temporary folder. The fixture points the environment at that folder, and recorder
 * scripts placed there as browsers or as the scheme handler write their arguments to files, which
 * the tests wait for and compare. CheckBrowser runs in a child process with a timer answering its
 * message box, while FindBrowser, IsWebUrl and OpenUrl are called in the test process itself.
 * Changed environment variables are put back after each test.
 */
#include "actions/browser_choice.h"
#include "actions/qt/desktop_browser.h"
#include "actions/qt/desktop_launcher.h"
#include "platform/qt/message_box.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "res/string_table.h"

namespace norvane::actions {
namespace {

// OpenUrl through the desktop's launcher.
void Open(const COption& option, const std::string& url) {
    // The launcher lives only for this call, so the started program has to carry on without it;
    // the tests look for its record afterwards.
    DesktopLauncher launcher(nullptr);
    OpenUrl(option, launcher, url);
}

// The length is passed along because a string_view need not end in NUL.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A desktop of our own: private XDG folders, a PATH of a few system tools plus
// a folder for fake browsers, no browser variable and no desktop session.
class FakeDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"config", "data/applications", "etc", "share", "bin", "sys"}) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(sub)));
        }
        // What xdg-mime and xdg-open need; found before PATH is narrowed.
        for (const char* tool :
             {"sh", "grep", "egrep", "awk", "cut", "sed", "head", "tr", "which", "basename",
              "dirname", "readlink", "cat", "env", "mv", "xdg-mime", "xdg-open"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            // A tool this system lacks is left out without failing the test, since not every
            // system has all of them.
            if (!found.isEmpty()) {
                QFile::link(found, Path("sys/") + QString::fromLatin1(tool));
            }
        }
        // The first two are the user's own folders and the next two the system-wide ones, so a
        // test can place a handler at either level.
        Set("XDG_CONFIG_HOME", Path("config"));
        Set("XDG_DATA_HOME", Path("data"));
        Set("XDG_CONFIG_DIRS", Path("etc"));
        Set("XDG_DATA_DIRS", Path("share"));
        // bin/ comes first, so a fake program there hides a linked system tool of the same name.
        // ExpectCheck relies on this for its fake xdg-mime.
        Set("PATH", Path("bin") + ":" + Path("sys"));
        // xdg-open uses the scheme handlers only when it sees a display.
        Set("DISPLAY", ":99");
        for (const char* name :
             {"BROWSER", "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
              "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "XDG_MENU_PREFIX", "WAYLAND_DISPLAY"}) {
            // With these unset, xdg-open does not recognise a particular desktop and pass the URL
            // to that desktop's own opener, and BROWSER does not preset a choice.
            Set(name, std::nullopt);
        }
    }

    // Goes by what Set saved: a variable that was empty before becomes empty again, and one that
    // did not exist is removed rather than left empty.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                qputenv(name.c_str(), *value);
            } else {
                qunsetenv(name.c_str());
            }
        }
    }

    // The old value is saved on the first change only, so a test that sets BROWSER once per case
    // still gets the original back at the end. Passing nullopt removes the variable. Changes made
    // around this method would not be undone by TearDown.
    void Set(const char* name, std::optional<QString> value) {
        if (!saved.contains(name)) {
            saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                          : std::nullopt;
        }
        if (value) {
            qputenv(name, value->toLocal8Bit());
        } else {
            qunsetenv(name);
        }
    }

    QString Path(const QString& relative) const { return dir.filePath(relative); }

    static void WriteFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A program that records its arguments, NUL-separated, in one file per run.
    QString MakeRecorder(const QString& relative, const QString& tag, bool noisy = false) {
        const QString path = Path(relative);
        // The shell running the script replaces $$ with its process number, so a run writes to a
        // name such as handler.4711.
        const QString out = Path(tag + ".") + "$$";
        const QString talk = noisy ? QStringLiteral("echo started-program-output\n") : QString();
        // The arguments go to a .tmp file that is renamed when complete, so a reader that sees the
        // final name never finds half a record. The noisy line is printed before that, so once a
        // record exists the output has been written too.
        WriteFile(path, ("#!/bin/sh\n" + talk + "printf '%s\\0' \"$@\" > \"" + out +
                         ".tmp\"\nmv \"" + out + ".tmp\" \"" + out + "\"\n")
                            .toLocal8Bit());
        // Without the execute bit the script would not count as a program, which
        // NonExecutableFileIsNoBrowser relies on by writing its file directly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A fake browser on PATH (recording as "browser") or just an empty program.
    QString MakeBrowser(const QString& name) { return MakeRecorder("bin/" + name, "browser"); }

    // Registers a recording handler as the desktop's default for the schemes.
    void RegisterHandler(const std::vector<const char*>& schemes) {
        // The script lies outside bin/, so a search along PATH cannot find it; only the desktop
        // entry leads to it.
        const QString handler = MakeRecorder("handler", "handler");
        WriteFile(Path("data/applications/fake-web.desktop"),
                  ("[Desktop Entry]\nType=Application\nName=Fake Web\nExec=" + handler + " %u\n")
                      .toLocal8Bit());
        QByteArray list = "[Default Applications]\n";
        for (const char* scheme : schemes) {
            list += "x-scheme-handler/" + QByteArray(scheme) + "=fake-web.desktop\n";
        }
        // The list is written anew on each call, so the schemes of an earlier call are no longer
        // registered.
        WriteFile(Path("config/mimeapps.list"), list);
    }

    // Only names ending in a dot and digits count: browser.4711 is a finished record,
    // browser.4711.tmp is one still being written.
    QStringList Records(const QString& tag) const {
        return QDir(dir.path())
            .entryList({tag + ".*"}, QDir::Files)
            .filter(QRegularExpression("\\.\\d+$"));
    }

    // The arguments of the first run of the recorder with this tag.
    std::vector<std::string> WaitForRun(const QString& tag) const {
        // Events are processed while waiting. After 15 seconds without a record the result is
        // empty, so the caller's comparison fails instead of hanging.
        if (!QTest::qWaitFor([&] { return !Records(tag).isEmpty(); }, 15000)) {
            return {};
        }
        // The listing is sorted by name, not by time, so tests that open several URLs under one
        // tag delete the old records before each one.
        QFile file(dir.filePath(Records(tag).first()));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        std::vector<std::string> arguments;
        // NUL ends each argument rather than separating them: two arguments "a" and "b" split into
        // "a", "b" and an empty tail, which is dropped below. A run without arguments reads as one
        // empty argument, because printf applies its format once even then.
        for (const QByteArray& part : file.readAll().split('\0')) {
            arguments.push_back(part.toStdString());
        }
        arguments.pop_back();  // after the last NUL
        return arguments;
    }

    QTemporaryDir dir;
    std::map<std::string, std::optional<QByteArray>> saved;
};

// Answers the next message box with a button and notes what it showed.
class BoxAnswerer {
public:
    // Must exist before the call that shows the box, since that call blocks until the box is
    // closed. The timer fires inside the box's own event loop, looking every 10 ms until a message
    // box is the active modal widget.
    explicit BoxAnswerer(QMessageBox::StandardButton answer) {
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            // The timer stops for good, so a second box would stay unanswered. Everything is read
            // before the click, because the click closes the box and its owner may then destroy
            // it.
            timer.stop();
            shown = true;
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(answer)->click();
        });
        timer.start(10);
    }

    QTimer timer;
    bool shown = false;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// What CheckBrowser decided and showed.
struct Outcome {
    // The defaults together describe a check that ends with 1 and neither stores nor asks
    // anything, so a plain Outcome{} is the expected value when the desktop has a handler for both
    // schemes.
    int result = 1;
    std::string browserPath;
    std::uint32_t optionBits = 0;
    bool asked = false;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    qsizetype helperRuns = 0;  // runs of xdg-mime or xdg-settings

    // Compares all fields, so a new one takes part at once; Describe has to be extended by hand
    // for it to show up in the output.
    bool operator==(const Outcome&) const = default;
};

// The box text is cut to 20 characters, so two outcomes that differ only further on print alike.
// Each arg call fills the lowest number still open, so the calls must keep the order of the
// fields.
std::string Describe(const Outcome& o) {
    return QString(
               "result %1, path \"%2\", bits %3, asked %4 (\"%5\", \"%6\", icon %7, buttons %8), "
               "helper runs %9")
        .arg(o.result)
        .arg(QString::fromStdString(o.browserPath))
        .arg(o.optionBits)
        .arg(o.asked)
        .arg(o.text.left(20), o.caption)
        .arg(static_cast<int>(o.icon))
        .arg(static_cast<int>(o.buttons.toInt()))
        .arg(o.helperRuns)
        .toStdString();
}

// The bit is expected whichever button is pressed; only the result tells the answers apart, 0 for
// Yes and 1 for No.
Outcome Asked(int result) {
    Outcome o;
    o.result = result;
    o.optionBits = OptionOpenThroughDesktop;
    o.asked = true;
    o.text = FromView(res::LoadString(122));
    o.caption = QStringLiteral("Norvane");
    o.icon = QMessageBox::Warning;
    o.buttons = QMessageBox::Yes | QMessageBox::No;
    return o;
}

class BrowserCheck : public FakeDesktop {
protected:
    // GLib reads the XDG folders once per process, so every check runs in a
    // fresh one: the death test runs this test again in a new process up to
    // the check, which ends with status 0 when the outcome is the expected one.
    void ExpectCheck(COption option, QMessageBox::StandardButton answer, const Outcome& expected) {
        // The child runs the whole test again, SetUp included, so it has a temporary folder of its
        // own, and it passes through earlier cases of a loop without running their checks.
        // Whatever a test prepares before calling this must therefore be repeatable, and expected
        // paths must be computed in the test body, not fixed in advance.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The exit status alone carries the verdict, and both outcomes go to the error output for
        // reading when it is wrong. std::_Exit runs no destructors, hence the explicit flush and
        // the removal of the temporary folder. The option is a copy, so what the check stores in
        // it is read back here and does not reach the caller.
        EXPECT_EXIT(
            {
                // The desktop's helper scripts, which the check must not need.
                MakeRecorder("bin/xdg-mime", "helper");
                MakeRecorder("bin/xdg-settings", "helper");
                BoxAnswerer answerer(answer);
                Outcome got;
                DesktopLauncher launcher(nullptr);
                platform::QtMessageBoxes boxes(nullptr);
                got.result = CheckBrowser(option, launcher, boxes);
                got.browserPath = option.browserPath;
                got.optionBits = option.optionBits;
                got.asked = answerer.shown;
                got.text = answerer.text;
                got.caption = answerer.caption;
                got.icon = answerer.icon;
                got.buttons = answerer.buttons;
                got.helperRuns = Records("helper").size();
                std::fprintf(stderr, "got: %s\nexpected: %s\n", Describe(got).c_str(),
                             Describe(expected).c_str());
                std::fflush(stderr);
                dir.remove();
                std::_Exit(got == expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // A desktop entry for a program (absolute path or name on PATH).
    void WriteEntry(const QString& relative, const QString& program, const QByteArray& extra) {
        // The further keys come last but still within the same group, which is what makes an added
        // TryExec apply to this entry.
        WriteFile(Path(relative), "[Desktop Entry]\nType=Application\nName=Web\nExec=" +
                                      program.toLocal8Bit() + " %u\n" + extra);
    }
};

// A browser is on PATH as well, yet the expected path stays empty: the association is enough and
// the search result is not stored.
TEST_F(BrowserCheck, HandlerForBothSchemesMeansDesktopAssociation) {
    RegisterHandler({"http", "https"});
    MakeBrowser("firefox");
    ExpectCheck(COption{}, QMessageBox::Yes, Outcome{});
}

TEST_F(BrowserCheck, WhereTheDesktopNamesItsHandler) {
    const QByteArray defaults =
        "[Default Applications]\nx-scheme-handler/http=web.desktop\n"
        "x-scheme-handler/https=web.desktop\n";
    const QByteArray cached =
        "[MIME Cache]\nx-scheme-handler/http=web.desktop;\nx-scheme-handler/https=web.desktop;\n";
    struct Case {
        const char* name;
        const char* entry;  // the handler's desktop entry
        QByteArray extra;   // further keys of the entry
        const char* list;   // the file naming it
        QByteArray content;
        bool handled;
    };
    // Two cases count as unhandled: the cache cut off just before its https line, which names the
    // handler for http only, and the entry whose TryExec points to a program that does not exist.
    const std::vector<Case> cases = {
        {"user list", "data/applications/web.desktop", {}, "config/mimeapps.list", defaults, true},
        {"system list", "share/applications/web.desktop", {}, "etc/mimeapps.list", defaults, true},
        {"list beside the entries",
         "share/applications/web.desktop",
         {},
         "share/applications/mimeapps.list",
         defaults,
         true},
        {"applications' cache",
         "data/applications/web.desktop",
         {},
         "data/applications/mimeinfo.cache",
         cached,
         true},
        {"applications' cache, http only",
         "data/applications/web.desktop",
         {},
         "data/applications/mimeinfo.cache",
         cached.left(cached.indexOf("x-scheme-handler/https")),
         false},
        {"program of the entry missing", "data/applications/web.desktop",
         "TryExec=" + Path("bin/missing").toLocal8Bit() + "\n", "config/mimeapps.list", defaults,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).mkpath("share/applications");
        // Clears the files of all cases, not just the previous one, because any list or entry left
        // behind could supply a handler the current case is meant to lack.
        for (const Case& other : cases) {
            QFile::remove(Path(other.entry));
            QFile::remove(Path(other.list));
        }
        WriteEntry(c.entry, MakeRecorder("handler", "handler"), c.extra);
        WriteFile(Path(c.list), c.content);
        // There is no browser in bin/ here, so an unhandled case gets past the search to the
        // question, and No gives the result 1.
        ExpectCheck(COption{}, QMessageBox::No, c.handled ? Outcome{} : Asked(1));
    }
}

// The handler is registered for one scheme per round, and a lone http is as insufficient as a lone
// https: the browser from PATH is stored and nothing is asked.
TEST_F(BrowserCheck, HandlerForOneSchemeOnlyGoesOnToBrowserSearch) {
    for (const char* scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        RegisterHandler({scheme});
        Outcome expected;
        expected.browserPath = MakeBrowser("firefox").toStdString();
        ExpectCheck(COption{}, QMessageBox::Yes, expected);
    }
}

TEST_F(BrowserCheck, StoredBrowserPathThatExistsIsKept) {
    COption option;
    option.browserPath = MakeBrowser("own-browser").toStdString();
    Outcome expected;
    expected.browserPath = option.browserPath;
    ExpectCheck(option, QMessageBox::Yes, expected);
}

// Neither a handler nor a browser exists here, so it is the bit alone that prevents the question.
// The Yes handed over is never used.
TEST_F(BrowserCheck, BitAlreadySetAsksNothing) {
    COption option;
    option.optionBits = OptionOpenThroughDesktop;
    Outcome expected;
    expected.optionBits = OptionOpenThroughDesktop;
    ExpectCheck(option, QMessageBox::Yes, expected);
}

// The handler covers http only and bin/ holds no browser, so both ways of deciding without the
// user fail.
TEST_F(BrowserCheck, NothingFoundAsksAndTheAnswerDecides) {
    RegisterHandler({"http"});
    ExpectCheck(COption{}, QMessageBox::Yes, Asked(0));
    ExpectCheck(COption{}, QMessageBox::No, Asked(1));
}

using BrowserSearch = FakeDesktop;

TEST_F(BrowserSearch, FollowsTheBrowserVariableThenWellKnownNames) {
    struct Case {
        const char* name;
        std::vector<const char*> programs;  // fake browsers in bin/
        const char* browserVariable;        // nullptr: unset; "@" stands for bin/
        const char* expected;               // program name in bin/, nullptr: none
    };
    // The variable is a colon-separated list tried from left to right. In "firefox %s:my-browser"
    // the template is passed over and my-browser is taken; in "missing:@missing" neither entry
    // exists, so the well-known names get their turn. An entry that works wins over a firefox in
    // bin/, while "my-browser --new" does not work and leaves firefox as the result.
    const std::vector<Case> cases = {
        {"nothing", {}, nullptr, nullptr},
        {"well-known name", {"chromium"}, nullptr, "chromium"},
        {"well-known order", {"konqueror", "chromium", "firefox-esr"}, nullptr, "firefox-esr"},
        {"variable path", {"my-browser", "firefox"}, "@my-browser", "my-browser"},
        {"variable name on PATH", {"my-browser", "firefox"}, "my-browser", "my-browser"},
        {"variable template skipped", {"my-browser"}, "firefox %s:my-browser", "my-browser"},
        {"variable with arguments skipped",
         {"my-browser", "firefox"},
         "my-browser --new",
         "firefox"},
        {"variable names nothing", {"epiphany-browser"}, "missing:@missing", "epiphany-browser"},
        {"variable empty entries", {"my-browser"}, "::my-browser", "my-browser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir bin(Path("bin"));
        // Empties bin/ so that a browser from an earlier case cannot be found in this one.
        for (const QString& old : bin.entryList(QDir::Files)) {
            bin.remove(old);
        }
        for (const char* program : c.programs) {
            MakeBrowser(QString::fromLatin1(program));
        }
        // A null entry removes the variable instead of setting it empty. The "@" becomes the full
        // path of bin/ with a slash, so "@my-browser" is an absolute path while "my-browser" has
        // to be found on PATH.
        Set("BROWSER",
            c.browserVariable == nullptr
                ? std::nullopt
                : std::optional<QString>(
                      QString::fromLatin1(c.browserVariable).replace("@", Path("bin") + "/")));
        std::string found;
        const bool ok = FindBrowser(found);
        EXPECT_EQ(ok, c.expected != nullptr);
        // The path is compared only when a browser is expected; what a failed search leaves in it
        // is not laid down.
        if (c.expected != nullptr) {
            EXPECT_EQ(found, (Path("bin/") + QString::fromLatin1(c.expected)).toStdString());
        }
    }
}

// The file is offered both ways, as a path in the variable and under a well-known name on PATH,
// and must be turned down each time.
TEST_F(BrowserSearch, NonExecutableFileIsNoBrowser) {
    WriteFile(Path("bin/firefox"), "not a program\n");
    Set("BROWSER", Path("bin/firefox"));
    std::string found;
    EXPECT_FALSE(FindBrowser(found));
}

TEST(WebUrl, OnlyPlainAndSecureWebUrlsPass) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme must stand at the very start, in lower case, with something after it. Shell
    // characters later in the URL do not lead to refusal, so the launch has to pass them on
    // literally, which the UrlOpening tests check.
    for (const Case& c : {
             Case{"http://10.0.0.1", true},
             Case{"https://10.0.0.1:8098", true},
             Case{"http://10.0.0.1/$(touch x);x", true},
             Case{"", false},
             Case{"http://", false},
             Case{"https://", false},
             Case{"-new-window", false},
             Case{"--help http://10.0.0.1", false},
             Case{"file:///etc/passwd", false},
             Case{"HTTP://10.0.0.1", false},
             Case{" http://10.0.0.1", false},
             Case{"javascript:alert(1)", false},
             Case{"smb://10.0.0.1/", false},
         }) {
        EXPECT_EQ(IsWebUrl(c.url), c.accepted) << c.url;
    }
}

using UrlOpening = FakeDesktop;

// URLs with what a shell would act on; the trap file must never appear.
std::vector<std::string> TrickyUrls(const QString& trap) {
    // The first four would create the trap file if a shell ran them. The last holds a wildcard and
    // a variable, which a shell would merely rewrite, so only comparing the recorded argument can
    // reveal it.
    const std::string t = trap.toStdString();
    return {
        "http://10.0.0.1/$(touch " + t + ");x", "http://10.0.0.1/`touch " + t + "`",
        "http://10.0.0.1/a b;touch " + t,       "http://10.0.0.1/'\"|touch " + t + "&",
        "https://10.0.0.1:8098/*?x=1&y=$HOME",
    };
}

TEST_F(UrlOpening, DesktopHandlerGetsTheUrlAsOneLiteralArgument) {
    RegisterHandler({"http", "https"});
    const QString trap = Path("trap");
    for (const std::string& url : TrickyUrls(trap)) {
        SCOPED_TRACE(url);
        // Without this, WaitForRun would return at once with the record of the previous URL.
        for (const QString& old : Records("handler")) {
            QFile::remove(Path(old));
        }
        COption option;
        Open(option, url);
        // One element equal to the URL also shows that it was not split: "a b" passed unquoted
        // would arrive as two arguments. Waiting first matters for the trap as well, since before
        // the run there would be nothing to see.
        EXPECT_EQ(WaitForRun("handler"), std::vector<std::string>{url});
        EXPECT_FALSE(QFile::exists(trap));
    }
}

TEST_F(UrlOpening, FoundBrowserGetsTheUrlAsOneLiteralArgument) {
    const QString trap = Path("trap");
    COption option;
    option.browserPath = MakeBrowser("firefox").toStdString();
    for (const std::string& url : TrickyUrls(trap)) {
        SCOPED_TRACE(url);
        for (const QString& old : Records("browser")) {
            QFile::remove(Path(old));
        }
        Open(option, url);
        EXPECT_EQ(WaitForRun("browser"), std::vector<std::string>{url});
        EXPECT_FALSE(QFile::exists(trap));
    }
}

TEST_F(UrlOpening, BitZeroOpensThroughTheDesktopWhateverThePath) {
    RegisterHandler({"http", "https"});
    COption option;
    option.browserPath = MakeBrowser("firefox").toStdString();
    option.optionBits = OptionOpenThroughDesktop;
    Open(option, "http://192.168.0.10:80/admin");
    EXPECT_EQ(WaitForRun("handler"), std::vector<std::string>{"http://192.168.0.10:80/admin"});
    // Looked at only after the handler has run; earlier, an empty list could just mean that
    // nothing had started yet.
    EXPECT_TRUE(Records("browser").isEmpty());
}

// Standard output carries only the trace lines.
TEST_F(UrlOpening, StartedProgramsWriteNothingToOurStandardOutput) {
    const QString captured = Path("stdout.txt");
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop);
        COption option;
        if (desktop) {
            RegisterHandler({"http", "https"});
            // Replaces the quiet script under the same path, so the desktop entry already written
            // now starts the noisy one.
            MakeRecorder("handler", "handler", true);
        } else {
            option.browserPath = MakeRecorder("bin/noisy", "browser", true).toStdString();
        }
        // Text still buffered must go out before the switch, or it would end up in the captured
        // file.
        std::fflush(stdout);
        // Programs inherit descriptor 1, so their output can only be caught by swapping the
        // descriptor itself. The copy kept here brings the real output back; inside this loop its
        // name hides the fixture's map of variables.
        const int saved = dup(STDOUT_FILENO);
        const int file =
            open(captured.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDOUT_FILENO);
        close(file);
        Open(option, "http://10.0.0.3/");
        // The capture must stay in place until the program has run. Its record appears only after
        // its echo, so text missing from the file cannot be due to a program that has not spoken
        // yet.
        const std::vector<std::string> run = WaitForRun(desktop ? "handler" : "browser");
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        // Compared only after the real output is back, so that a failure message is not written
        // into the captured file.
        EXPECT_EQ(run, std::vector<std::string>{"http://10.0.0.3/"});
        QFile output(captured);
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        EXPECT_FALSE(output.readAll().contains("started-program-output"));
    }
}

TEST_F(UrlOpening, RefusedUrlStartsNothing) {
    COption option;
    option.browserPath = MakeBrowser("firefox").toStdString();
    Open(option, "--remote-debugging-port=9222");
    Open(option, "file:///etc/passwd");
    // The accepted URL comes last as a marker: once its record is there, the single record and its
    // argument show that the two before it started nothing.
    Open(option, "http://10.0.0.2");
    EXPECT_EQ(WaitForRun("browser"), std::vector<std::string>{"http://10.0.0.2"});
    EXPECT_EQ(Records("browser").size(), 1);
}

}  // namespace
}  // namespace norvane::actions
