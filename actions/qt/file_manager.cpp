/*
 * Opens a URL through a chain of helper processes without blocking the caller. If xdg-open finds
 * no handler or fails to run, xdg-mime is asked for the default file manager, and gio launches
 * that application's entry with the URL. The next step starts from the previous one's callback, so
 * the fallback needs a running event loop.
 */
#include "actions/qt/file_manager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "actions/qt/program_launcher.h"

namespace norvane::actions {
namespace {

// xdg-open's answer when nothing handles the URL.
constexpr int kNoHandler = 3;

// Starts a helper program and calls `finished` with its exit status (-1 when
// it could not start or crashed) and its output; the process object goes
// with it.
void RunHelper(const QString& program, const QStringList& arguments,
               std::function<void(int, const QByteArray&)> finished) {
    // Owned by the application, so the process object outlives this call.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int status, QProcess::ExitStatus how) {
                         finished(how == QProcess::NormalExit ? status : -1,
                                  process->readAllStandardOutput());
                         // Deferred, because the object is still emitting the signal that runs
                         // this lambda.
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finished](QProcess::ProcessError error) {
                         // A failed start emits no finished signal, so it is reported from here.
                         // Other errors are passed over: a crash raises both signals, and the
                         // callback would run twice.
                         if (error == QProcess::FailedToStart) {
                             finished(-1, {});
                             process->deleteLater();
                         }
                     });
    process->start(program, arguments);
}

void StartDefaultFileManager(const QString& url) {
    RunHelper(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")},
        [url](int status, const QByteArray& output) {
            const QString id = QString::fromLocal8Bit(output).trimmed();
            // Only a bare id such as "files.desktop" is accepted; empty output means that no
            // default is set.
            if (status != 0 || id.isEmpty() || id.contains(QChar('/'))) {
                return;
            }
            // Turns the id into the full path of its desktop entry, which gio launch expects;
            // empty when no applications directory holds it.
            const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
            if (!entry.isEmpty()) {
                StartDetached(QStringLiteral("gio"), {QStringLiteral("launch"), entry, url});
            }
        });
}

}  // namespace

void OpenInFileManager(const QString& url) {
    RunHelper(QStringLiteral("xdg-open"), {url}, [url](int status, const QByteArray&) {
        // Any other failure status is left alone: the fallback is for a missing handler, not for a
        // handler that failed.
        if (status == kNoHandler || status == -1) {
            StartDefaultFileManager(url);
        }
    });
}

}  // namespace norvane::actions
