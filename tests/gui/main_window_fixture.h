#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/qt/main_window.h"
#include "main_window_support.h"
#include "tests/support/main_window_inspector.h"

namespace norvane::testing_support {

// A window test with a fresh profile, in a network of its own since the
// window searches as it starts; Start() makes the window and starts it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnterPrivateNetwork()) {
            GTEST_SKIP() << "needs root: the search broadcasts, so it runs in a network "
                            "namespace of its own";
        }
        profile = std::make_unique<ScratchProfile>();
    }
    void Start() {
        dialog = std::make_unique<app::MainWindow>();
        ASSERT_TRUE(dialog->OnInitDialog());
    }

    std::unique_ptr<ScratchProfile> profile;
    std::unique_ptr<app::MainWindow> dialog;
};

}  // namespace norvane::testing_support
