#include "app/qt/screenshot_hook.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace norvane::app {

namespace {

QWidget* ShownWindow() {
    QWidget* window = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (window == nullptr && top->isVisible()) {
            window = top;
        }
    }
    return window;
}

// The file is created first, so that its creation marks the moment.
void SaveAndClose(const QString& path) {
    QFile file(path);
    QWidget* window = ShownWindow();
    if (!file.open(QIODevice::WriteOnly) || window == nullptr ||
        !window->grab().save(&file, "PNG")) {
        std::fprintf(stderr, "norvane: no screenshot saved to %s\n", qPrintable(path));
    }
    QApplication::closeAllWindows();
}

// Fires once, when a window is first exposed: its first frame is painted and
// flushed while that expose event is handled, so the picture is taken just
// after it.
class FirstExpose : public QObject {
public:
    explicit FirstExpose(QString path) : QObject(qApp), path(std::move(path)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isVisible()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [path = path] { SaveAndClose(path); });
            deleteLater();
        }
        return false;
    }

private:
    QString path;
};

}  // namespace

void ScheduleScreenshot() {
    const QString path = qEnvironmentVariable("NORVANE_SCREENSHOT");
    if (path.isEmpty()) {
        return;
    }
    bool ok = false;
    int delayMs = qEnvironmentVariableIntValue("NORVANE_SCREENSHOT_DELAY_MS", &ok);
    if (!ok || delayMs < 0) {
        delayMs = 4000;
    }
    if (delayMs == 0) {
        new FirstExpose(path);
        return;
    }
    QTimer::singleShot(delayMs, qApp, [path] { SaveAndClose(path); });
}

}  // namespace norvane::app
