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

    // A watched socket's message posted on the receiver's thread announces
    // datagrams read ahead; it is handed on like the socket's readiness
    // (message_target.h), and each socket message is followed by what its
    // handler posted before the next one comes.
    bool PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // Each activation sends `message` synchronously, so the handler reads the
    // one datagram that woke it, then hands on the socket messages that
    // handler posted, within the delivery budget of message_target.h, before
    // the event loop comes round again.
    bool WatchSocket(int fd, uint32_t message) override;
    void UnwatchSocket(int fd) override;

private:
    struct Watch {
        QSocketNotifier* notifier;
        uint32_t message;
    };

    void Deliver(QSocketNotifier* notifier, uint32_t message);
    // Delivers again once other events have had their turn: a backlog goes
    // on at full pace after a budget, not one datagram per round of events.
    void ResumeLater(QSocketNotifier* notifier, uint32_t message);

    QPointer<QObject> receiver;
    QThread* const ownerThread;
    std::map<int, Watch> watches;
    std::set<QSocketNotifier*> resumeScheduled;
    // The notifier whose activation is being handled; it must outlive it.
    QSocketNotifier* activeNotifier = nullptr;
    // Messages the handler of a socket message posted meanwhile.
    std::set<uint32_t> postedDuringDelivery;
    // The handler announced datagrams it read ahead.
    bool handOn = false;
};

}  // namespace norvane::platform
