#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "framework/platform/navigator.h"

using framework::Navigator;

namespace {

// A page with one field and one button, like a form.
QWidget* formPage(const QString& name) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* column = new QVBoxLayout(page);
    auto* field = new QLineEdit(page);
    field->setObjectName(name + QStringLiteral("Field"));
    column->addWidget(field);
    column->addWidget(new QPushButton(QStringLiteral("ok"), page));
    return page;
}

Navigator::Page pageOf(QWidget* widget) {
    Navigator::Page page;
    page.key = widget->objectName();
    page.widget = widget;
    return page;
}

// A window with a side bar beside a navigator, as the shell lays them out.
class NavigatorFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* row = new QHBoxLayout(&_window);
        _sideBar = new QLineEdit(&_window);
        row->addWidget(_sideBar);
        _navigator = new Navigator(nullptr, nullptr, &_window);
        row->addWidget(_navigator, 1);
        _navigator->pushPage(pageOf(formPage(QStringLiteral("first"))));
        _window.resize(640, 480);
        _window.show();
        QApplication::setActiveWindow(&_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    }

    QLineEdit* field(const char* page) {
        return _window.findChild<QLineEdit*>(QString::fromLatin1(page) + QStringLiteral("Field"));
    }
    bool focusIsIn(const char* page) {
        const QWidget* focus = _window.focusWidget();
        const QWidget* top = _window.findChild<QWidget*>(QString::fromLatin1(page));
        return focus && top && (focus == top || top->isAncestorOf(focus));
    }

    QWidget _window;
    QLineEdit* _sideBar = nullptr;
    Navigator* _navigator = nullptr;
};

}  // namespace

TEST_F(NavigatorFocusTest, APushedPageTakesTheFocusThatWentWithTheHiddenPage) {
    field("first")->setFocus();
    _navigator->pushPage(pageOf(formPage(QStringLiteral("second"))));
    EXPECT_TRUE(focusIsIn("second"));

    // Tab then moves among the new page's own controls, not into the hidden page.
    QTest::keyClick(_window.focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn("second"));
    EXPECT_TRUE(_window.focusWidget()->isVisible());
}

TEST_F(NavigatorFocusTest, PoppingThePageWithTheFocusHandsItToTheRevealedPage) {
    _navigator->pushPage(pageOf(formPage(QStringLiteral("second"))));
    field("second")->setFocus();
    _navigator->popPage({});
    EXPECT_TRUE(focusIsIn("first"));
}

TEST_F(NavigatorFocusTest, FocusOutsideThePagesStaysWhereItIs) {
    _sideBar->setFocus();
    _navigator->pushPage(pageOf(formPage(QStringLiteral("second"))));
    EXPECT_EQ(_window.focusWidget(), _sideBar);
}

TEST_F(NavigatorFocusTest, APagePushedWhileADialogIsOpenHasTheFocusWhenTheDialogCloses) {
    field("first")->setFocus();
    QDialog dialog(&_window);
    auto* inDialog = new QLineEdit(&dialog);
    dialog.open();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    inDialog->setFocus();

    _navigator->pushPage(pageOf(formPage(QStringLiteral("second"))));
    dialog.accept();
    QApplication::setActiveWindow(&_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    EXPECT_TRUE(focusIsIn("second"));
}
