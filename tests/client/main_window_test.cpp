#include "client/main_window.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindow, OpensAt1280x800AndCannotShrink) {
    client::MainWindow window;
    window.show();
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.minimumSize(), QSize(1280, 800));
    window.resize(800, 600);
    EXPECT_EQ(window.size(), QSize(1280, 800));
}

}  // namespace
