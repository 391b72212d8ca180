/*
 * Gives a test a private desktop inside a temporary folder, by pointing the process's environment
 * at configuration, data and program folders of its own. Handlers registered here are small shell
 * scripts that write their arguments to a file per run, which Runs() reads back. A test registers
 * its handlers first, starts something, then waits for the runs, because the scripts work in
 * processes of their own. The destructor puts the environment back, so the changes last as long as
 * the object.
 */
#include "fake_desktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>

namespace norvane::testing_support {
namespace {

// Opening for writing truncates, so a second write to the same path replaces the content.
void Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
    }
}

}  // namespace

FakeDesktop::FakeDesktop() {
    for (const char* sub : {"config", "data/applications", "etc", "share", "bin", "sys", "runs"}) {
        QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    }
    for (const char* tool :
         {"sh", "grep", "egrep", "awk", "cut", "sed", "head", "tr", "which", "basename", "dirname",
          "readlink", "cat", "env", "mv", "printf", "xdg-mime", "xdg-open", "gio"}) {
        // Looked up while PATH is still the real one, so this loop has to come before PATH is
        // changed below. A tool that is not installed is skipped.
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (!found.isEmpty()) {
            QFile::link(found, Path("sys/") + QString::fromLatin1(tool));
        }
    }
    SetVariable("XDG_CONFIG_HOME", Path("config"));
    SetVariable("XDG_DATA_HOME", Path("data"));
    SetVariable("XDG_CONFIG_DIRS", Path("etc"));
    SetVariable("XDG_DATA_DIRS", Path("share"));
    // "bin" comes first, so a recorder named like one of the linked tools is found in its place.
    SetVariable("PATH", Path("bin") + ":" + Path("sys"));
    // xdg-open uses the desktop's handlers only when it sees a display.
    SetVariable("DISPLAY", QStringLiteral(":99"));
    for (const char* name :
         {"BROWSER", "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
          "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "XDG_MENU_PREFIX", "WAYLAND_DISPLAY"}) {
        SetVariable(name, std::nullopt);
    }
}

FakeDesktop::~FakeDesktop() {
    for (const auto& [name, value] : saved) {
        // An empty optional means the variable was not set before, which differs from being set to
        // an empty text.
        if (value) {
            qputenv(name.c_str(), *value);
        } else {
            qunsetenv(name.c_str());
        }
    }
}

void FakeDesktop::SetVariable(const char* name, std::optional<QString> value) {
    // Only the first change saves the old value; saving on a later one would store a value set
    // here as the original.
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

QString FakeDesktop::Recorder(const QString& name, const QString& tag, int status) {
    const QString path = Path("bin/") + name;
    // Written whole, then renamed, so that a reader never sees half a run.
    const QString out = Path("runs/") + tag + ".$$";
    // Each argument ends with a NUL, so blanks and newlines inside it survive. The shell replaces
    // $$ with its process number, which gives runs of one tag separate files.
    Write(path, ("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" + out + ".part\"\nmv \"" + out +
                 ".part\" \"" + out + "\"\nexit " + QString::number(status) + "\n")
                    .toLocal8Bit());
    // Without the execute right the script could not be started by name.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void FakeDesktop::RegisterHandler(const QString& tag, const QStringList& mimeTypes) {
    const QString program = Recorder(QStringLiteral("handler-") + tag, tag);
    const QString id = QStringLiteral("fake-") + tag + QStringLiteral(".desktop");
    Write(Path("data/applications/") + id,
          ("[Desktop Entry]\nType=Application\nName=Fake " + tag + "\nExec=" + program +
           " %U\nMimeType=" + mimeTypes.join(';') + ";\n")
              .toLocal8Bit());
    for (const QString& type : mimeTypes) {
        // The list grows over all calls and the file is rewritten whole from it, so a new handler
        // leaves earlier ones registered.
        mimeDefaults << type + "=" + id;
    }
    Write(Path("config/mimeapps.list"),
          ("[Default Applications]\n" + mimeDefaults.join('\n') + "\n").toLocal8Bit());
}

std::vector<std::vector<std::string>> FakeDesktop::Runs(const QString& tag) const {
    std::vector<std::vector<std::string>> runs;
    const QDir folder(Path("runs"));
    for (const QString& name : folder.entryList({tag + ".*"}, QDir::Files)) {
        // A run still being written also matches the pattern, as in "tag.12.part", and is passed
        // over until it is renamed.
        if (name.endsWith(QLatin1String(".part"))) {
            continue;
        }
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        std::vector<std::string> arguments;
        QList<QByteArray> parts = file.readAll().split('\0');
        // Two arguments are stored as "a", NUL, "b", NUL and split into "a", "b" and an empty
        // rest, which is dropped here.
        parts.removeLast();  // after the last NUL
        for (const QByteArray& part : parts) {
            arguments.push_back(part.toStdString());
        }
        runs.push_back(std::move(arguments));
    }
    // The files are named by process number, which says nothing dependable about order, so sorting
    // by arguments gives tests a steady result.
    std::sort(runs.begin(), runs.end());
    return runs;
}

std::vector<std::vector<std::string>> FakeDesktop::WaitForRuns(const QString& tag, size_t count,
                                                               int timeoutMs) const {
    // The outcome of the wait is dropped on purpose: after a timeout the caller gets the runs
    // there are and can compare them.
    static_cast<void>(QTest::qWaitFor([&] { return Runs(tag).size() >= count; }, timeoutMs));
    return Runs(tag);
}

void FakeDesktop::ForgetRuns() {
    QDir folder(Path("runs"));
    // Removes the runs of all tags, so that a later wait counts new ones only.
    for (const QString& name : folder.entryList(QDir::Files)) {
        folder.remove(name);
    }
}

}  // namespace norvane::testing_support
