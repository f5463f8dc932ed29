#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

// Shared main of every test executable: Qt draws offscreen and writes under test-only folders.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
