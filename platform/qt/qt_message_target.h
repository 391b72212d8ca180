#pragma once

#include <QEvent>
#include <QPointer>
#include <cstdint>
#include <map>
#include <set>

#include "platform/message_target.h"

class QSocketNotifier;
class QThread;

namespace norvane::platform {

// A window message as a Qt event; its type is the message number (1124,
// 1125, ... all above QEvent::User).
class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(static_cast<QEvent::Type>(message)),
          message(message),
          wParam(wParam),
          lParam(lParam) {}

    const uint32_t message;
    const uintptr_t wParam;
    const intptr_t lParam;
};

// Delivers the network code's messages to a QObject on its thread.
class QtMessageTarget : public MessageTarget {
public:
    explicit QtMessageTarget(QObject* receiver);
    ~QtMessageTarget() override;
    QtMessageTarget(const QtMessageTarget&) = delete;
    QtMessageTarget& operator=(const QtMessageTarget&) = delete;

    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // Each activation sends `message` synchronously, so the handler reads the
    // one datagram that woke it, then hands on the socket messages that
    // handler posted, within the delivery budget of message_target.h, before
    // the event loop comes round again.
    bool WatchSocket(int fd, uint32_t message) override;
    void UnwatchSocket(int fd) override;

private:
    void Deliver(QSocketNotifier* notifier, uint32_t message);

    QPointer<QObject> receiver;
    QThread* const ownerThread;
    std::map<int, QSocketNotifier*> notifiers;
    // The notifier whose activation is being handled; it must outlive it.
    QSocketNotifier* activeNotifier = nullptr;
    // Messages the handler of a socket message posted meanwhile.
    std::set<uint32_t> postedDuringDelivery;
};

}  // namespace norvane::platform
