// Stored settings that would crash or stop the window: each start goes on
// with defaults where the value is unusable, and the file is left as it was
// or repaired, never made worse.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeView>
#include <climits>
#include <functional>

#include "app/qt/main_window.h"
#include "app/qt/window_placement.h"
#include "main_window_fixture.h"

namespace norvane::app {
namespace {

// Worked out again on each call, so it follows the config location and application name in force
// at that moment.
QString ProfilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TORVEX/") + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

// A file that can't be opened gives the same empty array as an empty file.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each call gives a fresh object that writes its changes when it is destroyed. Used as a
// temporary, it has saved them by the end of the statement, so the next statement finds them in
// the file.
QSettings Stored() {
    return QSettings(ProfilePath(), QSettings::IniFormat);
}

void StorePlacement(const QRect& normal) {
    WindowPlacement placement;
    placement.normal = normal;
    Stored().setValue(QStringLiteral("Main/Placement"), placement.Encode());
}

// A list nested `depth` deep in the stream form QSettings reads a variant
// from, stored as the value of View/ColumnWidth00.
void StoreNestedVariant(int depth) {
    // Each level is a list type and a count of 1, and the innermost value is the int 5. Depth 2
    // gives list, 1, list, 1, int, 5. A level takes 8 bytes, so 50 000 levels make 400 000 bytes
    // plus 8 for the int: small as a file, but deep for a reader that recurses.
    QByteArray nested;
    QDataStream out(&nested, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    for (int i = 0; i < depth; ++i) {
        out << quint32{QMetaType::QVariantList} << quint32{1};
    }
    out << quint32{QMetaType::Int} << qint32{5};
    {
        // The inner block ends the settings object, which writes the file before its text is read
        // back below.
        QSettings settings = Stored();
        settings.setValue(QStringLiteral("Main/Other"), 1);
        settings.setValue(QStringLiteral("View/ColumnWidth00"), nested);
    }
    // QSettings stores a byte array as escaped text behind this prefix. With the prefix changed,
    // the same bytes are read as a serialized variant instead, which setValue would not write from
    // a byte array.
    QByteArray text = FileBytes(ProfilePath());
    text.replace("@ByteArray(", "@Variant(");
    QFile file(ProfilePath());
    // A failed assertion leaves just this helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

class StoredSettingsTest : public testing_support::MainWindowTest {
protected:
    QHeaderView* Header() const { return dialog->List()->header(); }
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

// Each case gets its own profile, stores its settings, starts the window, checks it, closes it and
// then looks at the file. A default layout of 1 shows that the stored placement was not used, 0
// that it was.
TEST_F(StoredSettingsTest, UnusableStoredSettingsStartWithDefaultsAndLeaveTheFileNoWorse) {
    const struct {
        const char* what;
        std::function<void()> store;
        // After the start, before the window closes.
        std::function<void(MainWindow&)> started;
        // After the close: the profile file's bytes then and before.
        std::function<void(const QByteArray& before, const QByteArray& after)> closed;
    } cases[] = {
        {"a placement at the lowest edges opens on the screen and is saved there",
         [] { StorePlacement(QRect(INT_MIN, INT_MIN, 600, 300)); },
         [](MainWindow& window) { EXPECT_TRUE(Screen().contains(window.geometry())); },
         [](const QByteArray&, const QByteArray&) {
             // The window has written its placement on closing, so the value read here is no
             // longer the one stored at INT_MIN. Overlap with the screen is enough for the saved
             // rectangle, while the open window has to lie wholly inside.
             const std::optional<WindowPlacement> saved = WindowPlacement::Decode(
                 Stored().value(QStringLiteral("Main/Placement")).toByteArray());
             ASSERT_TRUE(saved);
             EXPECT_TRUE(Screen().intersects(saved->normal));
         }},
        {"a variant nested 50 000 deep is not read", [] { StoreNestedVariant(50000); },
         [](MainWindow& window) { EXPECT_EQ(Inspect(window.Core()).defaultLayout(), 1); },
         [](const QByteArray& before, const QByteArray& after) { EXPECT_EQ(after, before); }},
        {"a FIFO as the file is neither opened nor replaced",
         [] {
             // mkfifo creates no parent folders, and a new profile may not have this one yet.
             QDir().mkpath(QFileInfo(ProfilePath()).path());
             ASSERT_EQ(mkfifo(QFile::encodeName(ProfilePath()).constData(), 0600), 0);
         },
         [](MainWindow& window) { EXPECT_EQ(Inspect(window.Core()).defaultLayout(), 1); },
         [](const QByteArray&, const QByteArray&) {
             // stat reads the type without opening the file. Opening a FIFO for reading would
             // block until something opened it for writing.
             struct stat file {};
             ASSERT_EQ(stat(QFile::encodeName(ProfilePath()).constData(), &file), 0);
             EXPECT_TRUE(S_ISFIFO(file.st_mode));
         }},
        {"a folder in the lock's place: read, never written",
         [] {
             // Usable values, different from the defaults, so that the start can prove they were
             // read: layout 0 and a width of 120 for column 5.
             StorePlacement(QRect(40, 30, 600, 320));
             Stored().setValue(QStringLiteral("View/ColumnWidth05"), 120);
             // The folder takes the name of the lock file QSettings makes before it writes, so
             // saving can't get its lock while reading still works.
             QDir().mkpath(ProfilePath() + QStringLiteral(".lock"));
         },
         [](MainWindow& window) {
             EXPECT_EQ(Inspect(window.Core()).defaultLayout(), 0);
             EXPECT_EQ(window.List()->header()->sectionSize(5), 120);
         },
         [](const QByteArray& before, const QByteArray& after) { EXPECT_EQ(after, before); }},
        {"a column closed through the header menu stays closed",
         [] {
             StorePlacement(QRect(40, 30, 600, 320));
             // A width of 0 is a stored value here and must not be taken for a missing one, either
             // at the start or when the widths are saved again.
             Stored().setValue(QStringLiteral("View/ColumnWidth00"), 0);
         },
         [](MainWindow& window) { EXPECT_EQ(window.List()->header()->sectionSize(0), 0); },
         [](const QByteArray&, const QByteArray&) {
             EXPECT_EQ(Stored().value(QStringLiteral("View/ColumnWidth00")).toInt(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile = std::make_unique<testing_support::ScratchProfile>();
        c.store();
        struct stat file {};
        // Decided before the start and used again after the close, so FileBytes is not called on
        // the FIFO, where it would block. For the FIFO both byte arrays stay empty and the case
        // checks the file type itself.
        const bool regular =
            stat(QFile::encodeName(ProfilePath()).constData(), &file) == 0 && S_ISREG(file.st_mode);
        const QByteArray before = regular ? FileBytes(ProfilePath()) : QByteArray();
        Start();
        c.started(*dialog);
        dialog->show();
        dialog->done(QDialog::Accepted);
        // The window is destroyed before the file is compared, so whatever it writes while closing
        // or being destroyed counts as well.
        dialog.reset();
        c.closed(before, regular ? FileBytes(ProfilePath()) : QByteArray());
    }
}

}  // namespace
}  // namespace norvane::app
