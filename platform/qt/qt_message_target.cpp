#include "platform/qt/qt_message_target.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace norvane::platform {

QtMessageTarget::QtMessageTarget(QObject* receiver) : receiver(receiver) {}

QtMessageTarget::~QtMessageTarget() {
    for (auto& [fd, notifier] : notifiers) {
        delete notifier;
    }
}

bool QtMessageTarget::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (receiver.isNull() || message <= QEvent::User || message > QEvent::MaxUser) {
        return false;
    }
    QCoreApplication::postEvent(receiver, new WindowMessageEvent(message, wParam, lParam));
    return true;
}

bool QtMessageTarget::WatchSocket(int fd, uint32_t message) {
    if (receiver.isNull() || fd < 0 || message <= QEvent::User || message > QEvent::MaxUser) {
        return false;
    }
    UnwatchSocket(fd);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier, message] {
        if (receiver.isNull()) {
            return;
        }
        activeNotifier = notifier;
        WindowMessageEvent event(message, static_cast<uintptr_t>(notifier->socket()), 0);
        QCoreApplication::sendEvent(receiver, &event);
        activeNotifier = nullptr;
    });
    notifiers[fd] = notifier;
    return true;
}

void QtMessageTarget::UnwatchSocket(int fd) {
    auto it = notifiers.find(fd);
    if (it == notifiers.end()) {
        return;
    }
    QSocketNotifier* notifier = it->second;
    notifiers.erase(it);
    notifier->setEnabled(false);
    if (notifier == activeNotifier) {
        notifier->deleteLater();
    } else {
        delete notifier;
    }
}

}  // namespace norvane::platform
