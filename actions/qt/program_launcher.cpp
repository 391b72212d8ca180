#include "actions/qt/program_launcher.h"

#include <QCoreApplication>
#include <QProcess>

namespace norvane::actions {

bool StartDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    return process.startDetached();
}

void RunHelper(const QString& program, const QStringList& arguments, bool readOutput,
               std::function<void(int, const QByteArray&)> finished) {
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    if (!readOutput) {
        process->setStandardOutputFile(QProcess::nullDevice());
    }
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int status, QProcess::ExitStatus how) {
                         finished(how == QProcess::NormalExit ? status : -1,
                                  process->readAllStandardOutput());
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finished](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             finished(-1, {});
                             process->deleteLater();
                         }
                     });
    process->start(program, arguments);
}

}  // namespace norvane::actions
