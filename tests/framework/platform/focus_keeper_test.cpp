#include "framework/platform/focus_keeper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a side bar button beside a page with a save button and a field after it: Qt
// alone would hand the save button's focus on to the field or the side bar.
class FocusKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::FocusKeeper::install();
        auto* row = new QHBoxLayout(&_window);
        _sideBar = new QPushButton(QStringLiteral("side"), &_window);
        row->addWidget(_sideBar);
        _page = new QWidget(&_window);
        auto* column = new QVBoxLayout(_page);
        _save = new QPushButton(QStringLiteral("save"), _page);
        _next = new QPushButton(QStringLiteral("next"), _page);
        column->addWidget(_save);
        column->addWidget(_next);
        row->addWidget(_page);
        _window.show();
        QApplication::setActiveWindow(&_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
        _save->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(_save->hasFocus());
    }

    QWidget* focus() const { return QApplication::focusWidget(); }

    QWidget _window;
    QPushButton* _sideBar = nullptr;
    QWidget* _page = nullptr;
    QPushButton* _save = nullptr;
    QPushButton* _next = nullptr;
};

TEST_F(FocusKeeperTest, AWaitingButtonKeepsTheFocusOffOtherControlsAndGetsItBack) {
    _save->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(focus(), _page);
    QTest::keyClick(focus(), Qt::Key_Space);  // a key while it waits presses nothing
    _save->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(focus(), _save);
}

TEST_F(FocusKeeperTest, ADisabledPageParksTheFocusOnTheWindowAndGivesItBack) {
    _page->setEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(focus(), &_window);
    _page->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(focus(), _save);
}

TEST_F(FocusKeeperTest, AWaitThatEndsBeforeTheNextEventLeavesTheFocusOnTheButton) {
    _save->setEnabled(false);
    _save->setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(focus(), _save);
}

TEST_F(FocusKeeperTest, FocusSentElsewhereStaysThere) {
    struct Row {
        const char* name;
        bool beforeParking;
    };
    for (const Row row : {Row{"before the keeper parks it", true}, Row{"while parked", false}}) {
        SCOPED_TRACE(row.name);
        _save->setFocus(Qt::TabFocusReason);
        _save->setEnabled(false);
        if (!row.beforeParking) QCoreApplication::processEvents();
        _sideBar->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        _save->setEnabled(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(focus(), _sideBar);
    }
}

TEST_F(FocusKeeperTest, AButtonDeletedWhileItWaitsIsForgotten) {
    _save->setEnabled(false);
    delete _save;
    _save = nullptr;
    QCoreApplication::processEvents();
    ASSERT_NE(focus(), nullptr);
    EXPECT_EQ(focus()->window(), &_window);
}

}  // namespace
