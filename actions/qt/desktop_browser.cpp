/*
 * Answers the lookups of the browser check: whether a URL scheme has a handler, which browser
 * program can be started, whether a path exists. FindBrowser takes the user's BROWSER entries
 * before a fixed list of names and writes its result only on success. Nothing is started here and
 * no state is kept.
 */
#include "actions/qt/desktop_browser.h"

// Before any Qt header: GIO's headers use `signals` as a name, which Qt defines.
#include <gio/gio.h>

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <array>

namespace norvane::actions {
namespace {

bool IsExecutableFile(const QString& path) {
    const QFileInfo info(path);
    // Directories can carry the execute permission too, hence the test for a file.
    return info.isFile() && info.isExecutable();
}

// A BROWSER entry usable as a program: a path or a bare name, no template.
QString ProgramOfEntry(const QString& entry) {
    if (entry.isEmpty() || entry.contains(QLatin1String("%s")) || entry.contains(QChar(' ')) ||
        entry.contains(QChar('\t'))) {
        return {};
    }
    if (entry.contains(QChar('/'))) {
        // Made absolute so that an entry like "./bin/web" still names the same file if the working
        // directory changes later.
        return IsExecutableFile(entry) ? QFileInfo(entry).absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(entry);
}

}  // namespace

bool IsDefaultFor(const std::string& scheme) {
    GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.c_str());
    if (handler == nullptr) {
        return false;
    }
    // The lookup hands over a reference of our own; only its existence matters, so it is released
    // at once.
    g_object_unref(handler);
    return true;
}

bool FindBrowser(std::string& path) {
    const QString browserVariable = qEnvironmentVariable("BROWSER");
    // An unset or empty variable yields no entries, and the search goes straight to the fixed
    // names.
    for (const QString& entry : browserVariable.split(QChar(':'), Qt::SkipEmptyParts)) {
        const QString program = ProgramOfEntry(entry);
        if (!program.isEmpty()) {
            path = program.toStdString();
            return true;
        }
    }
    static constexpr std::array kWellKnown = {"firefox-esr",   "firefox",          "chromium",
                                              "google-chrome", "epiphany-browser", "konqueror"};
    for (const char* name : kWellKnown) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) {
            path = program.toStdString();
            return true;
        }
    }
    return false;
}

bool PathExists(const std::string& path) {
    return QFileInfo::exists(QString::fromStdString(path));
}

}  // namespace norvane::actions
