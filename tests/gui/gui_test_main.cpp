#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    // Window tests are written against the source (Japanese) texts, whatever
    // the developer's languages; translation tests choose theirs.
    setenv("LANGUAGE", "ja", 1);
    // Without a display QApplication aborts, also while tests are listed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
