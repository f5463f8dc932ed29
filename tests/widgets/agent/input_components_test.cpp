#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "card_probe.h"
#include "framework/platform/date_picker_dialog.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/page/input_component_widgets.h"

namespace {

TEST(InputComponentsTest, InputShowsItsPlaceholderAsHint) {
    widgets::InputComponentWidget empty{models::InputComponent{}};
    EXPECT_EQ(empty.field()->placeholderText(), QString());
    models::InputComponent input;
    input.placeholder = QStringLiteral("请输入症状");
    widgets::InputComponentWidget hinted(input);
    EXPECT_EQ(hinted.field()->placeholderText(), QStringLiteral("请输入症状"));
}

TEST(InputComponentsTest, SliderRangesDivisionsAndValueText) {
    const struct {
        qint64 min, max;
        double step;
        int divisions;
        bool enabled;
        QString start;
    } cases[] = {
        {0, 100, 1, 100, true, QStringLiteral("0")}, {1, 5, 0.5, 8, true, QStringLiteral("1.0")},
        {5, 1, 1, 0, false, QStringLiteral("5")},    // max below min: at min, disabled
        {0, 10, 100, 0, true, QStringLiteral("0")},  // 0 divisions: continuous
        {0, 10, 0, 0, true, QStringLiteral("0.0")},  // no step: continuous
        {3, 3, 1, 0, true, QStringLiteral("3")},
    };
    for (const auto& c : cases) {
        models::SliderComponent record;
        record.min = c.min;
        record.max = c.max;
        record.step = c.step;
        widgets::SliderComponentWidget slider(record);
        EXPECT_EQ(slider.divisions(), c.divisions) << c.min << ".." << c.max << "/" << c.step;
        EXPECT_EQ(slider.slider()->isEnabled(), c.enabled);
        EXPECT_EQ(slider.valueText(), c.start);
        EXPECT_EQ(slider.slider()->maximum(), c.divisions > 0 ? c.divisions : 1000);
    }
    models::SliderComponent half;
    half.min = 1;
    half.max = 5;
    half.step = 0.5;
    widgets::SliderComponentWidget slider(half);
    slider.slider()->setValue(3);
    EXPECT_DOUBLE_EQ(slider.value(), 2.5);
    EXPECT_EQ(slider.valueText(), QStringLiteral("2.5"));
    EXPECT_TRUE(agent_cards_test::shownTexts(&slider).contains(QStringLiteral("2.5")));
    models::SliderComponent percent;
    widgets::SliderComponentWidget whole(percent);
    whole.slider()->setValue(37);
    EXPECT_EQ(whole.valueText(), QStringLiteral("37"));
}

template <class Dialog>
Dialog* openDialog() {
    Dialog* found = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (found = testing_support::shownDialog<Dialog>()) != nullptr; });
    return found;
}

TEST(InputComponentsTest, SingleDatePickerConfirmsAndCancelKeepsTheText) {
    QWidget window;
    auto* picker = new widgets::DatepickerComponentWidget(models::DatepickerComponent{}, &window);
    window.show();
    EXPECT_FALSE(picker->_isRange());
    EXPECT_EQ(picker->_displayText(), QStringLiteral("选择日期"));

    QTest::mouseClick(picker->box(), Qt::LeftButton);
    auto* dialog = openDialog<framework::DatePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->calendar()->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(dialog->calendar()->maximumDate(), QDate(2100, 1, 1));
    dialog->calendar()->setSelectedDate(QDate(2024, 3, 5));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return picker->_displayText() == QStringLiteral("2024-03-05"); }));

    QTest::mouseClick(picker->box(), Qt::LeftButton);
    dialog = openDialog<framework::DatePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->calendar()->selectedDate(), QDate(2024, 3, 5));
    dialog->calendar()->setSelectedDate(QDate(2030, 1, 1));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(picker->_displayText(), QStringLiteral("2024-03-05"));
}

TEST(InputComponentsTest, RangePickerTakesTwoTapsInEitherOrder) {
    QWidget window;
    models::DatepickerComponent record;
    record.layout = 2;
    auto* picker = new widgets::DatepickerComponentWidget(record, &window);
    window.show();
    EXPECT_EQ(picker->_displayText(), QStringLiteral("选择日期范围"));

    QTest::mouseClick(picker->box(), Qt::LeftButton);
    auto* dialog = openDialog<framework::CalendarRangePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    dialog->tapDate(QDate(2024, 3, 9));
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    dialog->tapDate(QDate(2024, 3, 3));
    EXPECT_EQ(dialog->range(), std::pair(QDate(2024, 3, 3), QDate(2024, 3, 9)));
    dialog->tapDate(QDate(1999, 1, 1));  // outside the range: ignored
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return picker->_displayText() == QStringLiteral("2024-03-03 ~ 2024-03-09"); }));

    QTest::mouseClick(picker->box(), Qt::LeftButton);
    dialog = openDialog<framework::CalendarRangePickerDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->close();  // dismissed
    QTest::qWait(50);
    EXPECT_EQ(picker->_displayText(), QStringLiteral("2024-03-03 ~ 2024-03-09"));
}

}  // namespace
