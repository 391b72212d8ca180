/*
 * Checks how a stored window placement is decoded, fitted to the screens present and applied when
 * the main window starts. The value tests call Encode, Decode and FitToScreens directly with
 * literal rectangles, so they depend on no real display size. The fixture tests write an encoded
 * placement to the settings, start the window and compare its geometry with the primary screen, so
 * the write has to come before the start.
 */
#include "app/qt/window_placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <climits>

#include "app/device_rows.h"
#include "main_window_fixture.h"

namespace norvane::app {
namespace {

TEST(WindowPlacementValue, OnlyA44ByteValueThatSaysSoIsRead) {
    WindowPlacement placement;
    placement.showCommand = WindowPlacement::ShowMaximized;
    placement.normal = QRect(10, 20, 300, 200);
    const QByteArray good = placement.Encode();
    struct Case {
        const char* what;
        QByteArray value;
        bool read;
    };
    auto withLengthField = [&](char length) {
        QByteArray value = good;
        value[0] = length;
        return value;
    };
    for (const Case& c : {
             Case{"as written", good, true},
             Case{"length field 40", withLengthField(40), false},
             Case{"length field 0", withLengthField(0), false},
             Case{"length field 44 + 256",
                  [&] {
                      // Byte 0 stays 44 while byte 1 adds 256, so the little-endian field reads
                      // 300; a decoder that looked at the first byte alone would accept it.
                      QByteArray value = good;
                      value[1] = 1;
                      return value;
                  }(),
                  false},
             Case{"43 bytes", good.left(43), false},
             Case{"45 bytes", good + QByteArray(1, '\0'), false},
         }) {
        const std::optional<WindowPlacement> read = WindowPlacement::Decode(c.value);
        EXPECT_EQ(read.has_value(), c.read) << c.what;
        // Fields are compared only where a read was expected; a value accepted by mistake has
        // already failed above.
        if (read && c.read) {
            EXPECT_EQ(read->normal, placement.normal) << c.what;
            EXPECT_EQ(read->showCommand, WindowPlacement::ShowMaximized) << c.what;
        }
    }
}

// Size and position are settled separately. The size is cut to the screen, and the position
// changes only when the rectangle no longer overlaps a screen. It then moves just far enough to
// lie inside: x 1300 with width 600 on a 1280 wide screen becomes 1280 - 600 = 680, while y 200
// stays.
TEST(FitToScreens, StaysWithinTheScreensItIsGiven) {
    const QRect left(0, 0, 1280, 1000);  // below: a task bar
    // Differs in size from the left screen, so the result shows which one was chosen: the 2500 x
    // 1200 case overlaps the left by 80 columns and this one by 1920, and is cut to 1920 x 1080.
    const QRect right(1280, 0, 1920, 1080);
    struct Case {
        const char* what;
        QRect stored;
        QList<QRect> areas;
        QRect fitted;
    };
    for (const Case& c : {
             Case{"inside", QRect(100, 100, 600, 300), {left}, QRect(100, 100, 600, 300)},
             Case{"partly off keeps its place",
                  QRect(1000, 900, 600, 300),
                  {left},
                  QRect(1000, 900, 600, 300)},
             Case{"huge", QRect(0, 0, INT_MAX, INT_MAX), {left}, QRect(0, 0, 1280, 1000)},
             Case{"wider than the screen",
                  QRect(-50, 10, 4000, 300),
                  {left},
                  QRect(-50, 10, 1280, 300)},
             Case{"right of the screen",
                  QRect(1300, 200, 600, 300),
                  {left},
                  QRect(680, 200, 600, 300)},
             Case{"far off", QRect(100000, 100000, 600, 300), {left}, QRect(680, 700, 600, 300)},
             Case{"above and left", QRect(-5000, -900, 600, 300), {left}, QRect(0, 0, 600, 300)},
             Case{"huge and off", QRect(-5000, 10, 4000, 2000), {left}, QRect(0, 0, 1280, 1000)},
             Case{"on the second screen",
                  QRect(1500, 100, 600, 300),
                  {left, right},
                  QRect(1500, 100, 600, 300)},
             Case{"bounded by the screen it lies on most",
                  QRect(1200, 0, 2500, 1200),
                  {left, right},
                  QRect(1200, 0, 1920, 1080)},
             Case{"off both, nearest is the second",
                  QRect(3500, 500, 600, 300),
                  {left, right},
                  QRect(2600, 500, 600, 300)},
             Case{"no screens", QRect(100000, 0, 10, 10), {}, QRect(100000, 0, 10, 10)},
         }) {
        EXPECT_EQ(FitToScreens(c.stored, c.areas), c.fitted) << c.what;
    }
}

// The window as it starts with a stored placement on the test's one screen.
class StoredPlacementTest : public testing_support::MainWindowTest {
protected:
    void StartWith(const QRect& normal, int showCommand) {
        WindowPlacement placement;
        placement.normal = normal;
        placement.showCommand = showCommand;
        QSettings settings(QStringLiteral("TORVEX"), QCoreApplication::applicationName());
        settings.setValue(QStringLiteral("Main/Placement"), placement.Encode());
        // Written out before Start(), so the window finds the placement in storage.
        settings.sync();
        Start();
    }
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(StoredPlacementTest, AWindowFromOtherScreensOpensOnThisOne) {
    // right() is the last column inside the screen, so the third rectangle leaves a gap of 19
    // pixels.
    for (const QRect& stored : {QRect(0, 0, INT_MAX, INT_MAX), QRect(100000, 100000, 600, 300),
                                QRect(Screen().right() + 20, 200, 600, 300)}) {
        // Replaced before StartWith writes, so each round stores its placement in a new profile.
        profile = std::make_unique<testing_support::ScratchProfile>();
        StartWith(stored, WindowPlacement::ShowNormal);
        const QRect opened = dialog->geometry();
        EXPECT_TRUE(Screen().contains(opened))
            << stored.x() << "," << stored.y() << " opened at " << opened.x() << "," << opened.y()
            << " " << opened.width() << "x" << opened.height();
        dialog->done(QDialog::Accepted);
    }
}

TEST_F(StoredPlacementTest, AMaximisedWindowSizesItsColumnsForTheMaximisedList) {
    StartWith(QRect(40, 40, 600, 300), WindowPlacement::ShowMaximized);
    // Read before show(): the widths must already suit the maximised list, not the 600 pixels of
    // the normal geometry.
    std::vector<int> atStart;
    for (const ColumnSpec& spec : kColumns) {
        atStart.push_back(dialog->List()->header()->sectionSize(spec.column));
    }
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isMaximized(); }));
    // The state can change before the new size arrives, so the width is awaited too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Screen().width() - dialog->width() < 20; }));
    const int listWidth = dialog->List()->contentsRect().width();
    // Indexing by spec.column matches the push order above only while kColumns lists its columns
    // as 0, 1, 2 and so on. The expected width is a truncated percentage: 7 percent of 1279 is 89.
    for (const ColumnSpec& spec : kColumns) {
        // Before it is shown the window knows no frame: within the frame's few pixels.
        EXPECT_NEAR(atStart[static_cast<size_t>(spec.column)], listWidth * spec.widthPercent / 100,
                    2)
            << spec.column;
    }
    // Maximising must leave the stored rectangle as the one to restore.
    EXPECT_EQ(dialog->normalGeometry(), QRect(40, 40, 600, 300));
}

}  // namespace
}  // namespace norvane::app
