#include "actions/qt/remote_desktop.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "actions/qt/desktop_browser.h"
#include "actions/qt/program_launcher.h"

namespace norvane::actions {

void StartRemoteDesktop(const std::string& address) {
    const QString host = QString::fromStdString(address);
    const QString url = QStringLiteral("rdp://") + host;
    if (IsDefaultFor("rdp")) {
        StartDetached(QStringLiteral("xdg-open"), {url});
        return;
    }
    const struct {
        const char* program;
        QStringList arguments;
    } clients[] = {
        {"xfreerdp", {QStringLiteral("/v:") + host}},
        {"remmina", {QStringLiteral("-c"), url}},
        {"rdesktop", {host}},
    };
    for (const auto& client : clients) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(client.program));
        if (!path.isEmpty()) {
            StartDetached(path, client.arguments);
            return;
        }
    }
}

}  // namespace norvane::actions
