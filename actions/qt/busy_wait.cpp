#include "actions/qt/busy_wait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "actions/qt/smb_thread.h"

namespace norvane::actions {
namespace {

// What the waiter and the job share; the job may outlive the wait.
struct Pending {
    std::mutex mutex;
    QEventLoop* loop = nullptr;  // nullptr once the wait is over
    bool answered = false;
    bool answer = false;
    std::atomic<bool> abandoned{false};
};

// Swallows the user's input to one window and its controls while it lives,
// but for Escape and a close request, which end the wait.
class InputBlocker : public QObject {
public:
    InputBlocker(QWidget& window, QEventLoop& loop) : window(window), loop(loop) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::optional<ShareTestEnd> stopped;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type()) || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != &window && !window.isAncestorOf(widget)) {
            return false;
        }
        if (event->type() == QEvent::Close) {
            // Accepted, the close would hide the window with the wait still on.
            event->ignore();
            if (widget == &window) {
                Stop(ShareTestEnd::kWindowClosing);
            }
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Stop(ShareTestEnd::kCancelled);
        }
        return true;
    }

private:
    void Stop(ShareTestEnd end) {
        if (!stopped) {
            stopped = end;
        }
        loop.quit();
    }
    static bool IsInput(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::Close:
                return true;
            default:
                return false;
        }
    }

    QWidget& window;
    QEventLoop& loop;
};

}  // namespace

ShareTestEnd WaitOnSmbThread(QWidget& window, int budgetMs, std::function<bool()> job) {
    auto pending = std::make_shared<Pending>();
    QEventLoop loop;
    pending->loop = &loop;
    RunOnSmbThread([pending, job = std::move(job)] {
        if (pending->abandoned) {
            return;
        }
        const bool answer = job();
        const std::lock_guard lock(pending->mutex);
        pending->answered = true;
        pending->answer = answer;
        if (pending->loop != nullptr) {
            QMetaObject::invokeMethod(pending->loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
    });
    InputBlocker blocker(window, loop);
    QTimer budget;
    budget.setSingleShot(true);
    QObject::connect(&budget, &QTimer::timeout, &loop, &QEventLoop::quit);
    budget.start(budgetMs);
    loop.exec();
    const std::lock_guard lock(pending->mutex);
    pending->loop = nullptr;
    if (blocker.stopped) {
        pending->abandoned = true;
        return *blocker.stopped;
    }
    if (!pending->answered) {
        pending->abandoned = true;
        return ShareTestEnd::kTimedOut;
    }
    return pending->answer ? ShareTestEnd::kFound : ShareTestEnd::kNotFound;
}

}  // namespace norvane::actions
