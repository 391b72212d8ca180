#pragma once

#include <QBasicTimer>
#include <QTreeView>

namespace norvane::app {

// The device list's view. While its rows change faster than a display shows
// them, their layout and painting wait for the end of the frame: a burst of
// replies costs a layout and a paint per frame instead of one per reply.
class DeviceListView : public QTreeView {
public:
    static constexpr int kFrameMs = 16;

    explicit DeviceListView(QWidget* parent = nullptr);

    // Before each change of the rows: the first change of a frame is shown as
    // usual, the later ones together when the frame ends.
    void BeforeRowsChange();

    void doItemsLayout() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer frame;
    bool held = false;
};

}  // namespace norvane::app
