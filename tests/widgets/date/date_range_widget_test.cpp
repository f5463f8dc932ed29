#include "widgets/date/date_range_widget.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "framework/core/clock.h"
#include "framework/widgets/preview.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "widgets/date/date_range_controller.h"
#include "widgets/date/local_day.h"
#include "widgets/date/picker/date_range_field.h"
#include "widgets/date/picker/date_range_picker_widget.h"
#include "widgets/date/picker/enriched_month_wrap_widget.h"

namespace {

using widgets::DateRange;
using widgets::DateRangeController;
using widgets::DateRangeWidget;

using date_test::day;

// A 1280 x 800 window holding a selector (at most 31 days) over a controller of 7 days, with the
// clock at 18 December 2026 15:30.
class DateRangeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLoggingCategory::setFilterRules(QStringLiteral("widgets.date.range.debug=true"));
        framework::Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(15, 30)));
        controller = std::make_unique<DateRangeController>();
        window.resize(1280, 800);
        selector = new DateRangeWidget(controller.get(), 31, &window);
        selector->move(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject::connect(controller.get(), &DateRangeController::changed,
                         [this] { ++notifications; });
    }
    void TearDown() override {
        framework::Clock::setFixed(std::nullopt);
        QLoggingCategory::setFilterRules({});
    }

    widgets::DateRangePopupOverlay* overlay() {
        return window.findChild<widgets::DateRangePopupOverlay*>();
    }
    widgets::DateRangePickerWidget* picker() {
        return overlay() ? overlay()->findChild<widgets::DateRangePickerWidget*>() : nullptr;
    }
    void openPopup() {
        QTest::mouseClick(selector->field(), Qt::LeftButton);
        ASSERT_NE(picker(), nullptr);
    }
    void tap(int dayOfMonth, bool nextMonth = false) {
        auto* month = nextMonth ? picker()->nextMonthView() : picker()->currentMonthView();
        QTest::mouseClick(month, Qt::LeftButton, {}, month->dayRect(dayOfMonth).center());
        QTest::qWait(0);  // the redraw after a tap is queued
    }
    void press(const QString& text) {
        for (auto* b : overlay()->findChildren<QPushButton*>()) {
            if (b->text() == text && b->isVisible()) return b->click();
        }
        FAIL() << "no button " << text.toStdString();
    }
    void settle() {
        QTest::qWait(0);
        QTest::qWait(0);
    }

    std::unique_ptr<DateRangeController> controller;
    QWidget window;
    DateRangeWidget* selector = nullptr;
    int notifications = 0;
};

TEST_F(DateRangeWidgetTest, PickingThreeDaysAndConfirmingSetsTheController) {
    EXPECT_EQ(selector->field()->text(), "2026年12月11日 - 2026年12月18日");
    testing_support::LogCapture log;
    openPopup();
    const QPoint fieldAt = selector->field()->mapTo(&window, QPoint(0, 0));
    EXPECT_EQ(overlay()->dialog()->pos(), fieldAt + QPoint(-60, 60));
    EXPECT_EQ(picker()->header()->currentTitle(), "2026年12月");
    tap(2);
    tap(3);  // two days: below the minimum of three, so nothing happens
    tap(4);
    testing_support::saveShot(&window, QStringLiteral("date_range_popup_three_days"));
    press("确认");
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(controller->startDate(), day(2026, 12, 2));
    EXPECT_EQ(controller->endDate(), day(2026, 12, 4));
    EXPECT_EQ(selector->field()->text(), "2026年12月02日 - 2026年12月04日");
    EXPECT_TRUE(log.contains("日期变化: 02/12/2026 - 04/12/2026"));
}

TEST_F(DateRangeWidgetTest, ConfirmWithoutAPickAppliesTheShownSpanAgain) {
    const DateRange before = controller->dateRange();
    openPopup();
    tap(2);  // a single tap only restarts the selection
    press("确认");
    settle();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(controller->dateRange(), before);
    EXPECT_EQ(controller->endDate(), QDateTime(QDate(2026, 12, 18), QTime(15, 30)));
}

TEST_F(DateRangeWidgetTest, CancelAndOutsideApplyNothing) {
    const DateRange before = controller->dateRange();
    openPopup();
    tap(2);
    tap(5);
    EXPECT_EQ(selector->pendingRange(), DateRange(day(2026, 12, 2), day(2026, 12, 5)));
    press("取消");
    settle();
    EXPECT_EQ(selector->pendingRange(), before);
    EXPECT_EQ(notifications, 0);

    openPopup();
    tap(2);
    tap(5);
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(controller->dateRange(), before);

    openPopup();
    QTest::keyClick(overlay(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(notifications, 0);
}

TEST_F(DateRangeWidgetTest, ThePopupStaysInsideTheWindowNearItsCorner) {
    selector->move(window.width() - selector->width(), window.height() - selector->height());
    openPopup();
    const QRect card = overlay()->dialog()->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(card));
    EXPECT_EQ(card.bottom(), window.height() - 1);
    EXPECT_EQ(card.right(), window.width() - 1);
    testing_support::saveShot(&window, QStringLiteral("date_range_popup_corner"));
    QTest::keyClick(overlay(), Qt::Key_Escape);
    settle();
}

TEST_F(DateRangeWidgetTest, ArrowsShiftTheSpanWithTheirRefusals) {
    selector->forwardButton()->click();
    EXPECT_EQ(notifications, 0);
    selector->backButton()->click();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(selector->field()->text(), "2026年12月04日 - 2026年12月11日");
    selector->forwardButton()->click();
    EXPECT_EQ(selector->field()->text(), "2026年12月11日 - 2026年12月18日");
    EXPECT_EQ(notifications, 2);
}

TEST_F(DateRangeWidgetTest, KeyboardReachesTheArrowsAndTheField) {
    selector->backButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), selector->field());
    QTest::keyClick(selector->field(), Qt::Key_Space);
    ASSERT_NE(overlay(), nullptr);
    QTest::keyClick(overlay(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    QTest::keyClick(selector->field(), Qt::Key_Return);
    ASSERT_NE(overlay(), nullptr);
    QTest::keyClick(overlay(), Qt::Key_Escape);
    settle();
    selector->field()->setFocus();
    QTest::keyClick(selector->field(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), selector->forwardButton());
}

TEST_F(DateRangeWidgetTest, NotificationsAfterTheSelectorIsGoneAreIgnored) {
    delete selector;
    controller->setDate(day(2026, 1, 1), day(2026, 1, 5));
    EXPECT_EQ(notifications, 1);
}

}  // namespace
