/*
 * Turns socket readiness and posted messages into WindowMessageEvents for one receiver. An
 * activated notifier runs Deliver, which sends the socket's message synchronously, flushes what
 * the handler posted, and repeats while data is left and the time budget lasts. PostMessage and
 * UnwatchSocket may be called from inside that handler, and they talk to the running Deliver
 * through the active notifier, the hand-on flag and the set of posted types.
 */
#include "platform/qt/qt_message_target.h"

#include <poll.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <utility>

namespace norvane::platform {

namespace {

// Time one activation may spend on a burst before other events get a turn.
constexpr qint64 kBurstBudgetMs = 8;

bool DatagramWaiting(int fd) {
    pollfd entry{fd, POLLIN, 0};
    // A zero timeout makes this a mere check that never blocks the event loop.
    return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

}  // namespace

QtMessageTarget::QtMessageTarget(QObject* receiver)
    : receiver(receiver), ownerThread(receiver->thread()) {}

QtMessageTarget::~QtMessageTarget() {
    for (auto& [fd, watch] : watches) {
        delete watch.notifier;
    }
}

bool QtMessageTarget::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (receiver.isNull() || message <= QEvent::User || message > QEvent::MaxUser) {
        return false;
    }
    // The watches and delivery state are used without a lock, so only the owner thread may look at
    // them; other threads go straight to postEvent, which is thread-safe.
    if (QThread::currentThread() == ownerThread) {
        for (const auto& [fd, watch] : watches) {
            if (watch.message != message) {
                continue;
            }
            // Inside this socket's own handler a flag is enough, since Deliver loops again. The
            // caller's wParam and lParam are dropped: the message sent carries the descriptor and
            // 0.
            if (watch.notifier == activeNotifier) {
                handOn = true;
            } else {
                ResumeLater(watch.notifier, message);
            }
            return true;
        }
        if (activeNotifier != nullptr) {
            postedDuringDelivery.insert(message);
        }
    }
    QCoreApplication::postEvent(receiver, new WindowMessageEvent(message, wParam, lParam));
    return true;
}

bool QtMessageTarget::WatchSocket(int fd, uint32_t message) {
    if (receiver.isNull() || fd < 0 || message <= QEvent::User || message > QEvent::MaxUser) {
        return false;
    }
    // Watching a descriptor again replaces its earlier notifier and message.
    UnwatchSocket(fd);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [this, notifier, message] { Deliver(notifier, message); });
    watches[fd] = {notifier, message};
    return true;
}

void QtMessageTarget::Deliver(QSocketNotifier* notifier, uint32_t message) {
    const int fd = static_cast<int>(notifier->socket());
    QElapsedTimer spent;
    spent.start();
    activeNotifier = notifier;
    bool more = false;
    do {
        if (receiver.isNull()) {
            break;
        }
        handOn = false;
        WindowMessageEvent event(message, static_cast<uintptr_t>(fd), 0);
        QCoreApplication::sendEvent(receiver, &event);
        more = handOn;
        // The set is emptied before the flush, so types posted during it are kept for the next
        // round. Types go out in ascending number, not in the order of posting.
        for (uint32_t type : std::exchange(postedDuringDelivery, {})) {
            QCoreApplication::sendPostedEvents(receiver, static_cast<int>(type));
        }
    } while (notifier->isEnabled() && spent.elapsed() < kBurstBudgetMs &&
             (more || DatagramWaiting(fd)));
    activeNotifier = nullptr;
    // Data still in the socket activates the notifier again by itself; datagrams already read
    // ahead do not, so they need a timer.
    if (more && notifier->isEnabled()) {
        ResumeLater(notifier, message);
    }
}

void QtMessageTarget::ResumeLater(QSocketNotifier* notifier, uint32_t message) {
    // At most one resume is pending for each notifier, however often it is announced.
    if (!resumeScheduled.insert(notifier).second) {
        return;
    }
    QTimer::singleShot(0, notifier, [this, notifier, message] {
        resumeScheduled.erase(notifier);
        if (notifier->isEnabled()) {
            Deliver(notifier, message);
        }
    });
}

void QtMessageTarget::UnwatchSocket(int fd) {
    auto it = watches.find(fd);
    if (it == watches.end()) {
        return;
    }
    QSocketNotifier* notifier = it->second.notifier;
    watches.erase(it);
    // Deleting the notifier cancels its timer, which would have cleared this entry; a stale one
    // could block resumes for a new notifier at the same address.
    resumeScheduled.erase(notifier);
    notifier->setEnabled(false);
    // Deliver still uses the notifier after its handler returns, so deletion waits for the event
    // loop; being disabled ends the loop there.
    if (notifier == activeNotifier) {
        notifier->deleteLater();
    } else {
        delete notifier;
    }
}

}  // namespace norvane::platform
