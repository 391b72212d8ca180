#include "app/qt/app_icon.h"

#include <QImageReader>
#include <QPixmap>

// The resources live in a static library: pull them in by name.
static void InitIconResource() {
    Q_INIT_RESOURCE(norvane);
}

namespace norvane::app {

QIcon AppIcon() {
    InitIconResource();
    QIcon icon;
    for (const char* size : {"16", "32", "48", "256"}) {
        // Read as PNG by name: guessing the format would load every image
        // plugin, which costs more at start-up than decoding the pictures.
        QImageReader reader(QStringLiteral(":/icon128/%1.png").arg(QLatin1String(size)), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace norvane::app
