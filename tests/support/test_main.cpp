#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

// Shared main of every test executable: Qt draws offscreen and writes under test-only folders.
// ctest runs tests as parallel processes, so each process gets a home folder of its own: the
// well-known folders (documents, data, cache) below it never collide between two tests. The
// account folders follow XDG_DATA_HOME, which the keyring wrapper sets for its daemon: without
// it they follow HOME too.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
