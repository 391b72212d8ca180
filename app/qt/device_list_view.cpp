#include "app/qt/device_list_view.h"

#include <QTimerEvent>

namespace norvane::app {

DeviceListView::DeviceListView(QWidget* parent) : QTreeView(parent) {}

void DeviceListView::BeforeRowsChange() {
    if (!frame.isActive()) {
        frame.start(kFrameMs, this);
    } else if (!held) {
        held = true;
        setUpdatesEnabled(false);
    }
}

void DeviceListView::doItemsLayout() {
    if (held) {
        // Stays pending: whatever needs the layout before the frame ends
        // works with the last one.
        scheduleDelayedItemsLayout();
        return;
    }
    QTreeView::doItemsLayout();
}

void DeviceListView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frame.timerId()) {
        QTreeView::timerEvent(event);
        return;
    }
    if (!held) {
        frame.stop();
        return;
    }
    held = false;
    executeDelayedItemsLayout();
    setUpdatesEnabled(true);
}

}  // namespace norvane::app
