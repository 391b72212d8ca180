#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace norvane::actions {

// Starts `program` with `arguments`, each handed over as one argument as it
// stands and never through a shell; nothing waits for it. Its standard input
// and output are the null device, so that our standard output carries only
// the trace. False when it could not be started.
bool StartDetached(const QString& program, const QStringList& arguments);

// Starts a helper program the same way and calls `finished` on this thread
// with its exit status (-1 when it could not start or crashed) and, when
// `readOutput` is set, its standard output (else that is the null device);
// the process object goes with it. Nothing waits for it meanwhile.
void RunHelper(const QString& program, const QStringList& arguments, bool readOutput,
               std::function<void(int status, const QByteArray& output)> finished);

}  // namespace norvane::actions
