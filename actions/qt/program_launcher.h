#pragma once

#include <QString>
#include <QStringList>

namespace norvane::actions {

// Starts `program` with `arguments`, each handed over as one argument as it
// stands and never through a shell; nothing waits for it. Its standard input
// and output are the null device, so that our standard output carries only
// the trace. False when it could not be started.
bool StartDetached(const QString& program, const QStringList& arguments);

}  // namespace norvane::actions
