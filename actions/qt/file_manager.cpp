#include "actions/qt/file_manager.h"

#include <QStandardPaths>

#include "actions/qt/program_launcher.h"

namespace norvane::actions {
namespace {

// xdg-open's answer when nothing handles the URL.
constexpr int kNoHandler = 3;

void StartDefaultFileManager(const QString& url, const std::function<void()>& failed) {
    RunHelper(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")},
        true, [url, failed](int status, const QByteArray& output) {
            const QString id = QString::fromLocal8Bit(output).trimmed();
            const QString entry =
                status != 0 || id.isEmpty() || id.contains(QChar('/'))
                    ? QString()
                    : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
            if ((entry.isEmpty() ||
                 !StartDetached(QStringLiteral("gio"), {QStringLiteral("launch"), entry, url})) &&
                failed) {
                failed();
            }
        });
}

}  // namespace

void OpenInFileManager(const QString& url, std::function<void()> failed) {
    RunHelper(QStringLiteral("xdg-open"), {url}, false,
              [url, failed](int status, const QByteArray&) {
                  if (status == kNoHandler || status == -1) {
                      StartDefaultFileManager(url, failed);
                  }
              });
}

}  // namespace norvane::actions
