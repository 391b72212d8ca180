/*
 * Prepares the surroundings for tests of the real window: a network namespace of their own, a
 * scratch settings folder, and a timer that answers dialogs while they block the test.
 */
#include "tests/support/qt/main_window_support.h"

#include <sched.h>

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace norvane::testing_support {

// Runs once per process and keeps its result, failure included. unshare moves only the calling
// thread, so threads already running stay in the old network.
bool EnterPrivateNetwork() {
    static const bool entered = [] {
        if (unshare(CLONE_NEWNET) != 0) {
            return false;
        }
        return std::system(
                   "ip link set lo up && ip link add nv0 type veth peer name nv1 && "
                   "ip addr add 10.77.0.1/24 dev nv0 && ip link set nv0 up && "
                   "ip link set nv1 up") == 0;
    }();
    return entered;
}

// The variables stay set after the object goes.
ScratchProfile::ScratchProfile() {
    const QString path = folder.path();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        qputenv(variable, path.toUtf8());
    }
    qputenv("XDG_CONFIG_DIRS", (path + QStringLiteral("/etc")).toUtf8());
    qputenv("XDG_DATA_DIRS", (path + QStringLiteral("/share")).toUtf8());
    qputenv("BROWSER", "/bin/true");
    // QSettings keeps the folder it found first.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
}

ScratchProfile::~ScratchProfile() = default;

// A modal dialog runs its own event loop, where this timer still fires. The same widget can be
// offered every 20 ms until answer returns true, which ends the polling.
ModalAnswerer::ModalAnswerer(std::function<bool(QWidget*)> answer)
    : timer(std::make_unique<QTimer>()) {
    QObject::connect(timer.get(), &QTimer::timeout, [this, answer = std::move(answer)] {
        // A popup comes first because a menu opened over a dialog holds the input.
        QWidget* shown = QApplication::activePopupWidget();
        if (shown == nullptr) {
            shown = QApplication::activeModalWidget();
        }
        if (shown != nullptr && shown->isVisible() && answer(shown)) {
            timer->stop();
        }
    });
    timer->start(20);
}

ModalAnswerer::~ModalAnswerer() = default;

}  // namespace norvane::testing_support
