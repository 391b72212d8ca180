#include "app/app_icon.h"

// The resources live in a static library: pull them in by name.
static void InitIconResource() {
    Q_INIT_RESOURCE(norvane);
}

namespace norvane::app {

QIcon AppIcon() {
    InitIconResource();
    QIcon icon;
    for (const char* size : {"16", "32", "48", "256"}) {
        icon.addFile(QStringLiteral(":/icon128/%1.png").arg(QLatin1String(size)));
    }
    return icon;
}

}  // namespace norvane::app
