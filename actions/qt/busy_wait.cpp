/*
 * Runs a blocking job on another thread while the calling thread turns a nested event loop, so its
 * windows go on painting. The job stores its answer in shared memory and then asks the loop to
 * quit; the caller reads the answer after exec returns. An event filter drops input to the window
 * for just that time.
 */
#include "actions/qt/busy_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <memory>

#include "actions/qt/smb_thread.h"

namespace norvane::actions {
namespace {

// Swallows the user's input to one window and its controls while it lives.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget& window) : window(window) {
        // Installed on the application, since a filter on the window alone would not see events
        // delivered to its child controls.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type()) || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        // True swallows the event. isAncestorOf stops at window borders, so a separate dialog
        // owned by this window still gets its input.
        return widget == &window || window.isAncestorOf(widget);
    }

private:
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
};

}  // namespace

bool WaitOnSmbThread(QWidget& window, std::function<bool()> job) {
    auto answer = std::make_shared<bool>(false);
    QEventLoop loop;
    // The loop is still there when the answer arrives: nothing leaves it before.
    RunOnSmbThread([answer, job = std::move(job), loop = &loop] {
        *answer = job();
        // Queued, so quit runs on the loop's own thread. A job that ends before exec starts still
        // ends the wait, as the request stays pending until the loop runs.
        QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    const InputBlocker blocker(window);
    loop.exec();
    return *answer;
}

}  // namespace norvane::actions
