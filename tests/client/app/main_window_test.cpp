#include "client/app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// 1280 × 800 where the screen's free area holds it with the window's frame; on a smaller area
// (a title bar on a 1280 × 800 screen, a panel) the window is as large as the area lets it be.
TEST(MainWindow, OpensAt1280x800WhereThatFitsAndNeverLargerThanTheScreensFreeArea) {
    struct Case {
        const char* what;
        QSize available;
        QMargins frame;
        QSize size;
    } cases[] = {
        {"a large screen", {1920, 1040}, {1, 24, 1, 1}, {1280, 800}},
        {"exactly the size, no frame", {1280, 800}, {}, {1280, 800}},
        {"a title bar on 1280 × 800", {1280, 800}, {1, 20, 1, 1}, {1278, 779}},
        {"a panel below", {1366, 728}, {0, 30, 0, 0}, {1280, 698}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client::MainWindow::fittingSize(c.available, c.frame), c.size) << c.what;
    }

    // Live, on the test's screen: its frame within the free area, as large as it may be, and it
    // cannot shrink below that.
    client::MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    const QSize fit =
        client::MainWindow::fittingSize(available.size(), window.windowHandle()->frameMargins());
    EXPECT_EQ(window.size(), fit);
    EXPECT_EQ(window.minimumSize(), fit);
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "the frame reaches outside the screen's free area";
    window.resize(400, 300);
    EXPECT_EQ(window.size(), fit);
}

// Any page's focused button answers Enter, not only Space; Enter elsewhere presses nothing.
TEST(MainWindow, EnterPressesTheFocusedButtonOfAnyPage) {
    client::MainWindow window;
    auto* page = new QWidget(&window);
    auto* column = new QVBoxLayout(page);
    auto* field = new QLineEdit;
    auto* button = new QPushButton(QStringLiteral("查找附近设备"));
    column->addWidget(field);
    column->addWidget(button);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, 2);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(pressed, 2);
}

}  // namespace
