#include "framework/platform/list_scroll_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

using framework::ListScrollBar;

// The bar under test, with the handle the style places and a count of its paint events.
class ProbeBar : public ListScrollBar {
public:
    ProbeBar() : ListScrollBar(Qt::Vertical) {}
    int paints = 0;

    QRect handle() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                       this);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        ListScrollBar::paintEvent(event);
    }
};

class ListScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.setRange(0, 100000);
        bar.setPageStep(300);
        bar.setValue(50000);
        bar.resize(bar.sizeHint().width(), 300);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        paintsOf([] {});
    }
    // The paint events that `change` leads to, once the posted ones are delivered.
    template <class Change>
    int paintsOf(Change change) {
        QCoreApplication::sendPostedEvents();
        const int before = bar.paints;
        change();
        QCoreApplication::sendPostedEvents();
        return bar.paints - before;
    }

    ProbeBar bar;
};

// Values and ranges that move or resize the handle by a pixel paint; those that leave it where
// it was do not. An empty range paints too (styles draw it disabled).
TEST_F(ListScrollBarTest, PaintsWhenTheHandleMovesOrResizesAndOnlyThen) {
    struct Step {
        const char* what;
        void (*apply)(QScrollBar&, int);
        int maximum;  // where the steps start from
        int value;
        int from;
        int to;
        int by;
    };
    const auto setValue = [](QScrollBar& b, int v) { b.setValue(v); };
    const Step steps[] = {
        {"value", setValue, 100000, 50000, 50000, 53000, 7},
        {"range", [](QScrollBar& b, int v) { b.setMaximum(v); }, 3000, 1000, 3000, 0, -10},
        {"page step", [](QScrollBar& b, int v) { b.setPageStep(v); }, 3000, 1000, 300, 900, 3},
    };
    for (const Step& step : steps) {
        paintsOf([&] {
            bar.setRange(0, step.maximum);
            bar.setPageStep(300);
            bar.setValue(step.value);
        });
        int moved = 0;
        int kept = 0;
        for (int v = step.from; step.by > 0 ? v <= step.to : v >= step.to; v += step.by) {
            const QRect handle = bar.handle();
            const bool empty = bar.minimum() == bar.maximum();
            const int paints = paintsOf([&] { step.apply(bar, v); });
            const bool changed =
                bar.handle() != handle || (bar.minimum() == bar.maximum()) != empty;
            EXPECT_EQ(paints, changed ? 1 : 0) << step.what << " " << v;
            ++(changed ? moved : kept);
        }
        // Both kinds of step happened.
        EXPECT_GT(moved, 0) << step.what;
        EXPECT_GT(kept, 0) << step.what;
    }
}

TEST_F(ListScrollBarTest, HoverAndPressOnTheHandlePaint) {
    const QPoint onHandle = bar.handle().center();
    EXPECT_GE(paintsOf([&] { QTest::mouseMove(&bar, onHandle); }), 1);
    EXPECT_GE(paintsOf([&] { QTest::mousePress(&bar, Qt::LeftButton, {}, onHandle); }), 1);
    EXPECT_GE(paintsOf([&] { QTest::mouseRelease(&bar, Qt::LeftButton, {}, onHandle); }), 1);
    EXPECT_GE(paintsOf([&] { QTest::mouseMove(&bar, {bar.width() / 2, 2}); }), 1);
}

}  // namespace
