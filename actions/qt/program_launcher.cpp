/*
 * Starts a program that runs on independently, its standard input and output on the null device;
 * the result tells only whether it started.
 */
#include "actions/qt/program_launcher.h"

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

}  // namespace norvane::actions
