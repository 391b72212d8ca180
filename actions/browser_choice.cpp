/*
 * Settles how web URLs are opened, then opens them. CheckBrowser leaves its answer in COption and
 * OpenUrl reads the same two fields, so the check has to run first for a found browser to be used.
 * Within the check, the desktop's handlers come before a stored path, and a stored path before the
 * search of FindBrowser. A step that succeeds returns 1 at once; the user is asked when none does.
 */
#include "actions/browser_choice.h"

// Before any Qt header: GIO's headers use `signals` as a name, which Qt defines.
#include <gio/gio.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

#include "platform/qt/message_box.h"
#include "res/string_table.h"

namespace norvane::actions {
namespace {

bool IsExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// A BROWSER entry usable as a program: a path or a bare name, no template.
QString ProgramOfEntry(const QString& entry) {
    if (entry.isEmpty() || entry.contains(QLatin1String("%s")) || entry.contains(QChar(' ')) ||
        entry.contains(QChar('\t'))) {
        return {};
    }
    // A slash makes the entry a path, checked where it points and made absolute; a bare name is
    // left to the PATH search, which gives an empty string when nothing matches.
    if (entry.contains(QChar('/'))) {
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
    // GIO hands over a reference that the caller owns, and only the handler's existence matters
    // here.
    g_object_unref(handler);
    return true;
}

bool FindBrowser(std::string& path) {
    const QString browserVariable = qEnvironmentVariable("BROWSER");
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

int CheckBrowser(COption& option, QWidget* parent) {
    if (option.optionBits & OptionOpenThroughDesktop) {
        return 1;
    }
    if (IsDefaultFor("http") && IsDefaultFor("https")) {
        return 1;
    }
    // A stored path whose file is gone does not end the check; the search below may replace it.
    if (!option.browserPath.empty() && PathExists(option.browserPath)) {
        return 1;
    }
    std::string found;
    if (FindBrowser(found)) {
        option.browserPath = found;
        return 1;
    }
    option.optionBits |= OptionOpenThroughDesktop;
    const int answer = platform::MessageBox(parent, res::LoadString(122), res::LoadString(121),
                                            platform::MB_YESNO | platform::MB_ICONEXCLAMATION);
    return answer == platform::IDYES ? 0 : 1;
}

bool IsWebUrl(const std::string& url) {
    const std::string_view text(url);
    for (std::string_view prefix : {std::string_view("http://"), std::string_view("https://")}) {
        if (text.size() > prefix.size() && text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

void OpenUrl(const COption& option, const std::string& url) {
    if (!IsWebUrl(url)) {
        return;
    }
    // An empty path is normal after CheckBrowser found desktop handlers, and xdg-open then follows
    // those associations.
    const bool throughDesktop =
        (option.optionBits & OptionOpenThroughDesktop) || option.browserPath.empty();
    const QString program =
        throughDesktop ? QStringLiteral("xdg-open") : QString::fromStdString(option.browserPath);
    QProcess::startDetached(program, {QString::fromStdString(url)});
}

}  // namespace norvane::actions
