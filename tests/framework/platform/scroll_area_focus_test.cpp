#include "framework/platform/scroll_area_focus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "framework/platform/in_window_modal.h"

namespace {

// A window with a button, a short scroll area over a tall content, and a button after it.
class ScrollAreaFocusTest : public ::testing::Test {
protected:
    void SetUp() override { framework::ScrollAreaFocus::install(); }

    // Builds the window; fill() puts the content's widgets into the column.
    void build(const std::function<void(QWidget*, QVBoxLayout*)>& fill) {
        auto* column = new QVBoxLayout(&_window);
        _before = new QPushButton(QStringLiteral("before"), &_window);
        _area = new QScrollArea(&_window);
        _area->setWidgetResizable(true);
        _area->setFixedHeight(120);
        auto* content = new QWidget;
        auto* inner = new QVBoxLayout(content);
        fill(content, inner);
        _area->setWidget(content);
        _after = new QPushButton(QStringLiteral("after"), &_window);
        column->addWidget(_before);
        column->addWidget(_area);
        column->addWidget(_after);
        _window.resize(300, 240);
        _window.show();
        QApplication::setActiveWindow(&_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));
    }

    static void tab(bool forward = true) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
    }

    QWidget _window;
    QPushButton* _before = nullptr;
    QScrollArea* _area = nullptr;
    QPushButton* _after = nullptr;
};

TEST_F(ScrollAreaFocusTest, TabAndBacktabPassOverAnAreaThatHoldsControls) {
    QLineEdit* first = nullptr;
    QLineEdit* last = nullptr;
    build([&](QWidget* content, QVBoxLayout* inner) {
        first = new QLineEdit(content);
        inner->addWidget(first);
        for (int i = 0; i < 20; ++i) inner->addWidget(new QLabel(QStringLiteral("row"), content));
        last = new QLineEdit(content);
        inner->addWidget(last);
    });
    // The area shows its end, so its first field is out of sight.
    _area->verticalScrollBar()->setValue(_area->verticalScrollBar()->maximum());
    _before->setFocus(Qt::TabFocusReason);

    tab();
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(_area->verticalScrollBar()->value(), 0);
    tab();
    EXPECT_EQ(QApplication::focusWidget(), last);
    tab();
    EXPECT_EQ(QApplication::focusWidget(), _after);

    tab(false);
    EXPECT_EQ(QApplication::focusWidget(), last);
    tab(false);
    EXPECT_EQ(QApplication::focusWidget(), first);
    tab(false);
    EXPECT_EQ(QApplication::focusWidget(), _before);
}

TEST_F(ScrollAreaFocusTest, AnAreaWithNothingThatTakesTheKeyboardKeepsItsStop) {
    const struct {
        const char* name;
        bool disabledField;
    } cases[] = {{"only text", false}, {"a disabled field", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _window.hide();
        delete _window.layout();
        qDeleteAll(_window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        build([&](QWidget* content, QVBoxLayout* inner) {
            for (int i = 0; i < 20; ++i)
                inner->addWidget(new QLabel(QStringLiteral("row"), content));
            if (c.disabledField) {
                auto* field = new QLineEdit(content);
                field->setEnabled(false);
                inner->addWidget(field);
            }
        });
        _before->setFocus(Qt::TabFocusReason);
        tab();
        EXPECT_EQ(QApplication::focusWidget(), _area);
        tab(false);
        EXPECT_EQ(QApplication::focusWidget(), _before);
    }
}

// A box that keeps Tab among its own controls, as a dialog layer does.
class TabTrap : public QWidget {
protected:
    bool focusNextPrevChild(bool next) override {
        framework::cycleFocusWithin(this, next);
        return true;
    }
};

// Reached inside a box that keeps Tab to itself, the area hands the focus on inside the box.
TEST_F(ScrollAreaFocusTest, InsideABoxThatKeepsTabTheFocusStaysInTheBox) {
    auto* column = new QVBoxLayout(&_window);
    auto* behind = new QPushButton(QStringLiteral("behind"), &_window);
    auto* box = new TabTrap;
    auto* inner = new QVBoxLayout(box);
    auto* area = new QScrollArea(box);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    (new QVBoxLayout(content))->addWidget(field);
    area->setWidget(content);
    auto* ok = new QPushButton(QStringLiteral("ok"), box);
    inner->addWidget(area);
    inner->addWidget(ok);
    column->addWidget(behind);
    column->addWidget(box);
    _window.show();
    QApplication::setActiveWindow(&_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&_window));

    ok->setFocus(Qt::TabFocusReason);
    tab();  // the box wraps to its area, which hands on to its field
    EXPECT_EQ(QApplication::focusWidget(), field);
    tab(false);  // back to the area, which hands on backwards: the box wraps to "ok"
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_FALSE(behind->hasFocus());
}

TEST_F(ScrollAreaFocusTest, AClickStillFocusesAnAreaThatHoldsControls) {
    build([](QWidget* content, QVBoxLayout* inner) { inner->addWidget(new QLineEdit(content)); });
    _before->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(_area->viewport(), Qt::LeftButton, {}, QPoint(2, 100));
    EXPECT_EQ(QApplication::focusWidget(), _area);
}

}  // namespace
