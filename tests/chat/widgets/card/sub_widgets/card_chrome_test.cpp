// The card chrome drawn offscreen: the action bar's order and layout by width, disabled and
// keyboard presses, label fitting, the theme table, the text field and the progress fraction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_content_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_shell.h"
#include "chat/widgets/card/sub_widgets/card_text_input_field.h"
#include "chat/widgets/card/sub_widgets/card_view_theme_data.h"
#include "chat/widgets/card/sub_widgets/device_setting_dialog.h"
#include "chat/widgets/card/sub_widgets/quiz_process_indicator_widget.h"
#include "support/print_to.h"

namespace {

using chat::CardActionBar;
using chat::CardActionSpec;

QStringList labels(const CardActionBar& bar) {
    QStringList out;
    for (const auto* b : bar.buttons()) out << b->text();
    return out;
}

TEST(CardActionBarTest, NonPrimaryActionsComeFirstInTheirOrder) {
    const auto none = [] {};
    const CardActionBar two({CardActionSpec::confirmAction(none), CardActionSpec::backAction(none)},
                            {});
    EXPECT_EQ(labels(two), QStringList({"上一步", "确认"}));
    const CardActionBar three({CardActionSpec::continueAction(none), {"甲", none}, {"乙", none}},
                              {});
    EXPECT_EQ(labels(three), QStringList({"甲", "乙", "继续"}));
    const CardActionSpec back = CardActionSpec::backAction(none);
    EXPECT_TRUE(back.outlined);
    EXPECT_FALSE(back.primary);
    EXPECT_EQ(back.iconSize, 12);
}

TEST(CardActionBarTest, ButtonsShareARowUnlessNarrowerThan120) {
    const auto none = [] {};
    const struct {
        int width;
        std::optional<double> leading;
        int actions;
        bool stacked;
        QList<int> widths;
    } cases[] = {
        {200, std::nullopt, 2, true, {200, 200}}, {300, std::nullopt, 2, false, {144, 144}},
        {300, 92.0, 2, false, {92, 196}},         {80, std::nullopt, 1, false, {80}},
        {900, std::nullopt, 1, false, {900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QList<CardActionSpec> actions{CardActionSpec::continueAction(none)};
        if (c.actions == 2) actions.prepend(CardActionSpec::backAction(none));
        CardActionBar bar(actions, {.leadingWidth = c.leading});
        bar.resize(c.width, bar.heightForWidth(c.width));
        bar.show();
        EXPECT_EQ(bar.isStacked(), c.stacked);
        QList<int> widths;
        for (const auto* b : bar.buttons()) widths << b->width();
        EXPECT_EQ(widths, c.widths);
        if (c.stacked) {
            EXPECT_EQ(bar.buttons()[1]->y(), 48 + 12);
            EXPECT_EQ(bar.heightForWidth(c.width), 2 * 48 + 12);
        }
    }
}

TEST(CardActionBarTest, OnlyActionsWithACallbackPressAndLongLabelsShrink) {
    int pressed = 0;
    CardActionBar bar({{"无回调", {}}, CardActionSpec::continueAction([&] { ++pressed; })}, {});
    bar.resize(400, 48);
    bar.show();
    chat::CardActionButton* disabled = bar.buttons()[0];
    chat::CardActionButton* primary = bar.buttons()[1];
    EXPECT_FALSE(disabled->isEnabled());
    QTest::mouseClick(disabled, Qt::LeftButton);
    EXPECT_EQ(pressed, 0);
    QTest::mouseClick(primary, Qt::LeftButton);
    primary->setFocus();
    QTest::keyClick(primary, Qt::Key_Return);
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(primary->fillColor(), QColor::fromRgba(0xFF1E88E5));
    EXPECT_EQ(primary->contentColor(), QColor(Qt::white));
    EXPECT_EQ(disabled->contentColor(), QColor::fromRgba(0xFF1E88E5));

    CardActionBar narrow({CardActionSpec::continueAction([] {}, "请先阅读全部说明后再继续作答")},
                         {});
    narrow.resize(150, 48);
    narrow.show();
    EXPECT_LT(narrow.buttons()[0]->labelFontSize(), 16);
    narrow.resize(600, 48);
    EXPECT_EQ(narrow.buttons()[0]->labelFontSize(), 16);
}

// The icon shrinks with the label, so "上一步" keeps its three characters in the 92-wide leading
// button of a phone preview; a label that cannot fit even at the smallest size is cut.
TEST(CardActionBarTest, ANarrowButtonShrinksItsIconWithItsLabel) {
    CardActionBar phone({CardActionSpec::backAction([] {}), CardActionSpec::continueAction([] {})},
                        {.leadingWidth = 92});
    phone.resize(237, 48);
    phone.show();
    ASSERT_EQ(phone.buttons()[0]->width(), 92);
    EXPECT_LT(phone.buttons()[0]->labelFontSize(), 16);
    EXPECT_EQ(phone.buttons()[0]->drawnLabel(), "上一步");
    EXPECT_EQ(phone.buttons()[1]->drawnLabel(), "继续");

    CardActionBar narrow({CardActionSpec::continueAction([] {}, "请先阅读全部说明后再继续作答")},
                         {});
    narrow.resize(120, 48);
    narrow.show();
    EXPECT_TRUE(narrow.buttons()[0]->drawnLabel().endsWith(QChar(0x2026)));
}

// A button left at its size hint, as one alone between stretches is, draws its whole label: as
// many label pixels on its fill as a wider one.
TEST(CardActionBarTest, AButtonAtItsSizeHintDrawsItsWholeLabel) {
    chat::CardActionButton button(CardActionSpec::continueAction([] {}, "重新录音"));
    const auto labelPixels = [&](int width) {
        button.resize(width, button.sizeHint().height());
        const QImage picture = button.grab().toImage();
        const int h = picture.height();
        int white = 0;
        for (int y = h / 2 - 10; y < h / 2 + 10; ++y)
            for (int x = h / 2; x < picture.width() - h / 2; ++x)
                white += qGray(picture.pixel(x, y)) > 200 ? 1 : 0;
        return white;
    };
    const int wide = labelPixels(button.sizeHint().width() + 60);
    EXPECT_GT(wide, 100);
    EXPECT_GE(labelPixels(button.sizeHint().width()), wide * 9 / 10);
}

// The keyboard's place is drawn on every kind of card button, filled (the primary action, a
// chosen option or minute) or not.
TEST(CardButtonsTest, TheFocusIsVisibleOnEveryButton) {
    using Make = std::function<QAbstractButton*(QWidget*)>;
    const struct {
        const char* name;
        Make make;
    } cases[] = {
        {"primary action",
         [](QWidget* w) {
             return new chat::CardActionButton(chat::CardActionSpec::continueAction([] {}), w);
         }},
        {"back action",
         [](QWidget* w) {
             return new chat::CardActionButton(chat::CardActionSpec::backAction([] {}), w);
         }},
        {"option",
         [](QWidget* w) {
             return new chat::CardOptionButton(
                 "从不", false, [] {}, 28, w);
         }},
        {"chosen option",
         [](QWidget* w) {
             return new chat::CardOptionButton(
                 "从不", true, [] {}, 28, w);
         }},
        {"minute",
         [](QWidget* w) { return new chat::device_setting::MinuteChoiceChip("5", false, {}, w); }},
        {"chosen minute",
         [](QWidget* w) { return new chat::device_setting::MinuteChoiceChip("5", true, {}, w); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QAbstractButton* button = c.make(&window);
        auto* other = new QPushButton(QStringLiteral("x"), &window);
        other->move(0, 70);
        button->resize(std::max(120, button->sizeHint().width()), button->sizeHint().height());
        window.resize(240, 120);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        const QImage blurred = button->grab().toImage();
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        ASSERT_EQ(blurred.size(), focused.size());
        // Along the straight part: a thicker outline in the fill's own colour shows nothing.
        const int h = focused.height();
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = h / 2; x < focused.width() - h / 2; ++x)
                differing += blurred.pixel(x, y) != focused.pixel(x, y) ? 1 : 0;
        // A dashed ring inside a button is some dozens of pixels.
        EXPECT_GT(differing, 40);
    }
}

// The field shows the lines asked for inside its padded, styled box: typed lines up to the
// minimum show without a scroll bar.
TEST(CardTextInputFieldTest, TheLinesAskedForShowInsideThePadding) {
    for (const int lines : {3, 4, 10}) {
        SCOPED_TRACE(lines);
        chat::CardTextInputField field({.hintText = QStringLiteral("请输入文字"),
                                        .minLines = lines,
                                        .maxLines = lines,
                                        .maxLength = 200});
        field.resize(600, 400);
        field.show();
        QPlainTextEdit* edit = field.input()->plainTextEdit();
        ASSERT_NE(edit, nullptr);
        QStringList typed;
        for (int i = 0; i < lines; ++i) typed << QStringLiteral("line %1").arg(i + 1);
        edit->setPlainText(typed.join(QLatin1Char('\n')));
        QCoreApplication::processEvents();
        EXPECT_GE(edit->viewport()->height(), lines * QFontMetrics(edit->font()).lineSpacing());
        EXPECT_FALSE(edit->verticalScrollBar()->isVisible());
    }
}

TEST(CardViewThemeDataTest, DoctorAndPatientColours) {
    using chat::CardViewThemeData;
    using chat::ShowType;
    EXPECT_EQ(CardViewThemeData::from(ShowType::doctor, 2).backgroundColor,
              QColor::fromRgba(0xFFC2BDAD));
    EXPECT_EQ(CardViewThemeData::from(ShowType::doctor, 2).panelColor,
              QColor::fromRgba(0xFFC2BDAD));
    EXPECT_EQ(CardViewThemeData::from(ShowType::doctor, 1).backgroundColor, QColor(Qt::white));
    const CardViewThemeData patient = CardViewThemeData::from(ShowType::patient, 2);
    EXPECT_EQ(patient.gradientTop, QColor::fromRgba(0xFFD8EDE7));
    EXPECT_EQ(patient.panelTopPadding, 12);
    EXPECT_EQ(chat::showTypeName(ShowType::patient), "ShowType.patient");

    int closed = 0;
    chat::CardShell shell(ShowType::patient, patient, new QLabel("body"), "演示问卷",
                          [&] { ++closed; });
    shell.resize(600, 500);
    shell.show();
    ASSERT_TRUE(shell.closeButton());
    EXPECT_EQ(shell.titleLabel()->text(), "演示问卷");
    QTest::mouseClick(shell.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_GE(shell.body()->y(), 56);
    chat::CardShell doctor(ShowType::doctor, CardViewThemeData::from(ShowType::doctor, 1),
                           new QLabel("body"), "t", {});
    doctor.resize(600, 500);
    doctor.show();
    EXPECT_FALSE(doctor.closeButton());
    EXPECT_EQ(doctor.body()->geometry(), QRect(0, 0, 600, 500));
}

TEST(CardTextInputFieldTest, PaddingFollowsTheSuffixAndTheKindTheLineLimit) {
    chat::CardTextInputField plain({.maxLines = 6});
    EXPECT_EQ(plain.rightPadding(), 16);
    EXPECT_EQ(plain.keyboardType(), framework::KeyboardType::Multiline);
    chat::CardTextInputField single({.maxLines = 1, .suffix = new QPushButton("扫")});
    EXPECT_EQ(single.rightPadding(), 64);
    EXPECT_EQ(single.keyboardType(), framework::KeyboardType::Text);
    QString seen;
    chat::CardTextInputField changed(
        {.maxLines = 1, .onChanged = [&](const QString& t) { seen = t; }});
    changed.input()->setText("答");
    EXPECT_EQ(seen, "答");
}

TEST(CardChromeTest, ProgressFractionAndContentActions) {
    const struct {
        double cur, total, fraction;
    } cases[] = {{3, 10, 0.3}, {12, 10, 1}, {-1, 10, 0}, {0, 0, 0}, {2, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(chat::QuizProcessIndicatorWidget::fraction(c.cur, c.total), c.fraction)
            << c.cur << "/" << c.total;
    }
    EXPECT_EQ(chat::QuizProcessIndicatorWidget(1.7).progress(), 1);

    int picked = 0;
    chat::CardContentActionBar bar(
        {{.label = "选择日期", .onPressed = [&] { ++picked; }}, {.label = "扫描"}}, 180);
    ASSERT_EQ(bar.buttons().size(), 2);
    EXPECT_EQ(bar.buttons()[0]->width(), 180);
    EXPECT_FALSE(bar.buttons()[1]->isEnabled());
    bar.buttons()[0]->click();
    EXPECT_EQ(picked, 1);
}

// A label wider than the bar's button width widens every button of the bar alike, to the room
// the widest needs.
TEST(CardChromeTest, AContentActionsLabelIsNeverCut) {
    chat::CardContentActionBar bar(
        {{.label = "相册"}, {.label = "OCR识别并填入表单", .onPressed = [] {}}}, 84);
    ASSERT_EQ(bar.buttons().size(), 2);
    QPushButton* wide = bar.buttons()[1];
    EXPECT_GT(wide->width(), 84);
    EXPECT_GE(wide->width(), wide->sizeHint().width());
    EXPECT_GE(wide->width(), wide->fontMetrics().horizontalAdvance(wide->text()) + 28);
    EXPECT_EQ(bar.buttons()[0]->width(), wide->width());
}

}  // namespace
