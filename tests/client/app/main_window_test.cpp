#include "client/app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

TEST(MainWindow, OpensAt1280x800AndCannotShrink) {
    client::MainWindow window;
    window.show();
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_EQ(window.minimumSize(), QSize(1280, 800));
    window.resize(800, 600);
    EXPECT_EQ(window.size(), QSize(1280, 800));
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
