// The matrix question controls: what each writes into its answer record, and when it writes
// nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "chat/widgets/card/matrix/matrix_datepicker_widget.h"
#include "chat/widgets/card/matrix/matrix_input_widget.h"
#include "chat/widgets/card/matrix/matrix_multi_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_radio_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_select_widget.h"
#include "chat/widgets/card/matrix/matrix_quiz_slider_widget.h"
#include "chat/widgets/card/matrix/matrix_select_widget.h"
#include "chat/widgets/card/matrix/matrix_slider_widget.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_range_slider.h"
#include "chat/widgets/card/sub_widgets/card_slider_input.h"
#include "chat/widgets/card/sub_widgets/title_strip.h"
#include "framework/core/clock.h"
#include "framework/widgets/group_button/group_button_controller.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"

using namespace chat;

namespace {

using framework::Json;

framework::OptionItem option(const QString& text, Json value, const QString& type = {}) {
    framework::OptionItem o(text);
    o.value = std::move(value);
    if (!type.isEmpty()) o.type = type;
    return o;
}

models::CategoryItemData emptyRecord() {
    models::CategoryItemData record;
    record.nodeId = 5;
    record.value = QString();
    return record;
}

models::NextQuizData unanswered() {
    models::NextQuizData record;
    record.nodeId = 6;
    record.score = -1;
    return record;
}

QList<models::ChoiceItemData> choices() {
    QList<models::ChoiceItemData> list;
    for (double score : {1.0, 2.0, 4.0}) {
        models::ChoiceItemData c;
        c.text = QStringLiteral("选项%1").arg(score);
        c.score = score;
        list.append(c);
    }
    return list;
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

TEST(MatrixSelectWidget, MultipleChoiceJoinsValuesInListOrder) {
    models::SelectNodeData node;
    node.options = {option("甲", "A", "multi"), option("乙", 2), option("丙", "C")};
    models::CategoryItemData record = emptyRecord();
    MatrixSelectWidget select("问题", node, &record);
    select.resize(600, 400);
    select.show();
    ASSERT_TRUE(select.isMulti());
    click(select.grid()->tile(1));
    click(select.grid()->tile(0));
    EXPECT_EQ(record.value, Json("A,2"));
    click(select.grid()->tile(1));
    click(select.grid()->tile(0));
    EXPECT_EQ(record.value, Json(""));
}

TEST(MatrixSelectWidget, SingleChoiceWritesTheOptionValueUnchanged) {
    models::SelectNodeData node;
    node.options = {option("甲", 3), framework::OptionItem(QString("乙"))};
    models::CategoryItemData record = emptyRecord();
    record.value = "旧";
    MatrixSelectWidget select("", node, &record);
    select.show();
    EXPECT_FALSE(select.isMulti());
    EXPECT_FALSE(select.button(0)->isSelected()) << "the record's value is not restored";
    click(select.button(0));
    EXPECT_EQ(record.value, Json(3));
    EXPECT_TRUE(select.button(0)->isSelected());
    click(select.button(1));
    EXPECT_TRUE(record.value.is_null()) << "an option without a value leaves it absent";
}

TEST(MatrixMultiWidget, ColumnsAndTileWidth) {
    EXPECT_EQ(MatrixMultiWidget::resolveColumns(8, 400), 5);
    EXPECT_DOUBLE_EQ(MatrixMultiWidget::resolveItemWidth(5, 400), 70.4);
    EXPECT_EQ(MatrixMultiWidget::resolveColumns(1, 400), 1);
    EXPECT_EQ(MatrixMultiWidget::resolveColumns(3, 400), 3);
    EXPECT_EQ(MatrixMultiWidget::resolveColumns(8, 40), 1);
    EXPECT_DOUBLE_EQ(MatrixMultiWidget::resolveItemWidth(1, 400), 400);
}

// By keyboard: Tab reaches the first tile, the arrows the next, Space and Enter toggle them.
TEST(MatrixMultiWidget, TheKeyboardReachesAndTogglesTheTiles) {
    QList<framework::OptionItem> options;
    for (const char* text : {"入睡困难", "早醒", "疲倦"}) {
        framework::OptionItem option;
        option.text = QString::fromUtf8(text);
        options.append(option);
    }
    framework::GroupButtonController controller;
    int changes = 0;
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* multi = new MatrixMultiWidget(
        options, [&] { ++changes; }, &controller, &window);
    multi->setGeometry(0, 40, 400, multi->heightForWidth(400));
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), multi->tile(0));
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    QTest::keyClick(window.windowHandle(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), multi->tile(1));
    QTest::keyClick(window.windowHandle(), Qt::Key_Right);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(controller.selectedIndexes(), (QSet<int>{0, 2}));
    EXPECT_EQ(changes, 2);

    // The focus shows on a chosen tile too, once its ring has faded in.
    QTest::qWait(250);
    const QImage focused = multi->tile(2)->grab().toImage();
    before->setFocus();
    const QImage blurred = multi->tile(2)->grab().toImage();
    // Along the straight top of the 72 px ring, where the chosen tile is all main colour.
    const int left = (focused.width() - 72) / 2;
    int differing = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = left + 18; x < left + 54; ++x)
            differing += focused.pixel(x, y) != blurred.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 20);
}

TEST(MatrixInputWidget, EmptiedFieldKeepsTheLastTextAndARebuildRestoresIt) {
    models::InputNodeData node;
    node.maxLines = 1;
    models::CategoryItemData record = emptyRecord();
    MatrixInputWidget input("姓名", node, &record);
    input.show();
    auto* field = qobject_cast<QLineEdit*>(input.field());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(input.minLines(), 1);
    QTest::keyClicks(field, "Li Si");
    EXPECT_EQ(record.value, Json("Li Si"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(record.value, Json("Li Si"));
    input.rebuild(&record);
    EXPECT_EQ(field->text(), "Li Si");
}

TEST(MatrixInputWidget, FieldKindFollowsTheNode) {
    models::CategoryItemData record = emptyRecord();
    record.value = "已填";
    {
        models::InputNodeData node;
        MatrixInputWidget input("", node, &record);
        auto* field = qobject_cast<QPlainTextEdit*>(input.field());
        ASSERT_NE(field, nullptr) << "without maxLines the field has several lines";
        EXPECT_EQ(input.minLines(), 2);
        EXPECT_EQ(input.maxLines(), 0);
        EXPECT_EQ(field->toPlainText(), "已填");
    }
    {
        models::InputNodeData node;
        node.inputType = 7;
        node.maxLines = 3;
        MatrixInputWidget input("", node, nullptr);
        ASSERT_NE(qobject_cast<QPlainTextEdit*>(input.field()), nullptr)
            << "a visible password takes its lines from maxLines like any text";
        EXPECT_EQ(input.maxLines(), 3);
    }
    {
        models::InputNodeData node;
        node.max = 4;
        MatrixInputWidget input("", node, &record);
        input.show();
        qobject_cast<QPlainTextEdit*>(input.field())->moveCursor(QTextCursor::End);
        QTest::keyClicks(input.field(), "123456");
        EXPECT_EQ(input.text(), "已填12");
    }
}

// A visible password (input type 7) shows what is typed, as every matrix field does, and the
// record holds the same text.
TEST(MatrixInputWidget, AVisiblePasswordShowsItsText) {
    models::InputNodeData node;
    node.inputType = 7;
    node.maxLines = 1;
    node.placeholder = QStringLiteral("请设置口令");
    models::CategoryItemData record = emptyRecord();
    MatrixInputWidget input("随访口令", node, &record);
    input.show();
    auto* field = qobject_cast<QLineEdit*>(input.field());
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "abc123");
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field->displayText(), "abc123");
    EXPECT_EQ(record.value, Json("abc123"));
}

TEST(MatrixInputWidget, ScannerButtonOnlyToasts) {
    testing_support::ToastRecorder toasts;
    models::InputNodeData node;
    node.scannerAble = true;
    models::CategoryItemData record = emptyRecord();
    MatrixInputWidget input("", node, &record);
    input.show();
    auto* scan = input.findChild<QToolButton*>("scanner");
    ASSERT_NE(scan, nullptr);
    click(scan);
    EXPECT_EQ(toasts.toasts, QStringList({"当前设备不支持扫描"}));
    EXPECT_EQ(record.value, Json(""));
}

class MatrixDatepickerWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(15, 7, 42)));
    }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
};

TEST_F(MatrixDatepickerWidgetTest, UntouchedDateAnswersWithItsCreation) {
    struct Case {
        qint64 type;
        QString shown;
    };
    for (const Case& c : {Case{1, "2024-05-01 15:07"}, Case{2, "2024-05-01"}, Case{3, "15:07"},
                          Case{9, "2024-05-01 15:07"}}) {
        models::DatepickerNodeData node;
        node.dateType = c.type;
        models::CategoryItemData record = emptyRecord();
        record.value = "旧";
        MatrixDatepickerWidget date("", node, &record);
        EXPECT_EQ(date.shownText(), c.shown) << c.type;
        EXPECT_EQ(record.value, Json(c.shown)) << c.type;
    }
}

TEST_F(MatrixDatepickerWidgetTest, PickedDateTimeKeepsSecondsAndDismissalChangesNothing) {
    models::DatepickerNodeData node;
    node.dateType = 3;
    models::CategoryItemData record = emptyRecord();
    MatrixDatepickerWidget date("", node, &record);
    date.applyPicked(std::nullopt);
    EXPECT_EQ(record.value, Json("15:07"));
    date.applyPicked(QDateTime(QDate(2020, 1, 1), QTime(8, 30)));
    EXPECT_EQ(record.value, Json("08:30"));
    EXPECT_EQ(date.shownText(), "08:30");
}

TEST(MatrixQuizRadioWidget, SelectionFollowsTheRecordIndex) {
    models::QuizRadioNodeData node;
    node.nodeId = 6;
    node.options = choices();
    models::NextQuizData record = unanswered();
    record.index = 1;
    MatrixQuizRadioWidget radio("", node, &record);
    radio.show();
    EXPECT_EQ(radio.selectedIndex(), 1);
    record.index = 7;
    radio.rebuild(node, &record);
    EXPECT_EQ(radio.selectedIndex(), std::nullopt) << "an index past the choices clears";
    click(radio.button(2));
    EXPECT_EQ(record.score, 4.0);
    EXPECT_EQ(record.index, 2);
    EXPECT_TRUE(radio.button(2)->isSelected());
}

// Each choice takes the column's width up to 550 px, centred, so its label stays on one line.
TEST(MatrixQuizRadioWidget, ChoicesTakeTheColumnsWidthUpTo550) {
    for (const int width : {400, 1200}) {
        SCOPED_TRACE(width);
        models::QuizRadioNodeData node;
        node.nodeId = 6;
        node.options = choices();
        models::NextQuizData record = unanswered();
        MatrixQuizRadioWidget radio("兴趣减退", node, &record);
        radio.resize(width, radio.heightForWidth(width) > 0 ? radio.heightForWidth(width) : 600);
        radio.show();
        QCoreApplication::processEvents();
        // The question frame keeps some margin around the choices.
        const int expected = width > 700 ? 550 : width * 3 / 4;
        for (int i = 0; i < node.options.size(); ++i) {
            CardOptionButton* button = radio.button(i);
            EXPECT_GE(button->width(), expected) << i;
            EXPECT_LE(button->width(), 550) << i;
            const int centre = button->mapTo(&radio, button->rect().center()).x();
            EXPECT_NEAR(centre, width / 2, 20) << i;
        }
    }
}

TEST(MatrixQuizSelectWidget, DeselectingTheLastKeepsThePreviousAnswer) {
    models::QuizSelectNodeData node;
    node.nodeId = 6;
    node.dimId = "D";
    node.options = choices();
    models::NextQuizData record = unanswered();
    MatrixQuizSelectWidget select("", node, &record);
    select.show();
    click(select.button(2));
    click(select.button(0));
    EXPECT_EQ(record.score, 5.0);
    ASSERT_TRUE(record.items);
    ASSERT_EQ(record.items->size(), 2);
    EXPECT_EQ(record.items->at(0).index, 2) << "items in the order they were chosen";
    EXPECT_EQ(record.items->at(1).index, 0);
    EXPECT_EQ(record.items->at(0).dimId, "D");
    click(select.button(2));
    EXPECT_EQ(record.score, 1.0);
    click(select.button(0));
    EXPECT_FALSE(select.button(0)->isSelected());
    EXPECT_EQ(record.score, 1.0);
    EXPECT_EQ(record.items->size(), 1);
}

TEST(MatrixQuizSliderWidget, StartsAtHalfTheSpanAndWritesOnlyOnAMove) {
    models::QuizSliderNodeData node;
    node.min = 0;
    node.max = 10;
    models::NextQuizData record = unanswered();
    MatrixQuizSliderWidget slider("", node, &record);
    EXPECT_EQ(slider.value(), 5);
    EXPECT_EQ(record.score, -1);
    slider.moveTo(6.4);
    EXPECT_EQ(slider.choiceText(), "您的选择: 6");
    EXPECT_EQ(record.score, 6.0);
    slider.slider()->setValue(9);
    EXPECT_EQ(record.score, 9.0);

    // A click on the track beside the thumb moves it one whole number, not to the end.
    slider.slider()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(record.score, 8.0);
}

TEST(MatrixQuizSliderWidget, StartOutsideTheScaleShowsTheThumbClamped) {
    models::QuizSliderNodeData node;
    node.min = 8;
    node.max = 10;
    models::NextQuizData record = unanswered();
    MatrixQuizSliderWidget slider("", node, &record);
    EXPECT_EQ(slider.value(), 1);
    EXPECT_EQ(slider.choiceText(), "您的选择: 1");
    EXPECT_EQ(slider.slider()->value(), 8);
    EXPECT_EQ(record.score, -1);
}

TEST(MatrixSliderWidget, FirstAnswerComesFromTheNode) {
    models::SliderNodeData single;
    single.sliderType = 1;
    single.min = 0;
    single.max = 100;
    single.value = -3;
    models::CategoryItemData record = emptyRecord();
    MatrixSliderWidget bar("", single, nullptr, &record);
    EXPECT_EQ(record.value, Json("0"));
    EXPECT_EQ(bar.single(), 0);

    models::SliderNodeData range;
    range.sliderType = 2;
    range.max = 100;
    range.start = 10.4;
    range.end = 20.5;
    MatrixSliderWidget ranged("", range, nullptr, &record);
    EXPECT_EQ(record.value, Json("10-21"));
    EXPECT_EQ(ranged.choiceText(), "您的选择: 10-21");
    // The scale's ends are written as decimal numbers.
    EXPECT_EQ(ranged.range()->endLabel(range.min), "0.0");
    EXPECT_EQ(ranged.range()->endLabel(range.max), "100.0");
}

TEST(MatrixSliderWidget, MovesWriteWholeNumbers) {
    models::SliderNodeData single;
    single.sliderType = 1;
    single.min = 0;
    single.max = 100;
    models::CategoryItemData record = emptyRecord();
    MatrixSliderWidget bar("", single, nullptr, &record);
    bar.resize(600, 200);
    bar.show();
    bar.bar()->setFocus();
    QTest::keyClick(bar.bar()->findChildren<QWidget*>().last(), Qt::Key_Right);
    EXPECT_EQ(record.value, Json("10"));

    models::SliderNodeData range;
    range.sliderType = 2;
    range.max = 100;
    range.start = 10;
    range.end = 20;
    MatrixSliderWidget ranged("", range, nullptr, &record);
    ranged.resize(600, 200);
    ranged.show();
    ranged.range()->setFocus();
    QTest::keyClick(ranged.range(), Qt::Key_Right);
    EXPECT_EQ(record.value, Json("11-20"));
}

// A slider question shows its question above the scale: the item's title, the same as its node's
// text in the list matrix, or the node's text when the item has no title.
TEST(MatrixSliderWidget, ShowsItsQuestionAboveTheScale) {
    const struct {
        const char* title;
        const char* nodeText;
        const char* shown;  // none when empty
    } cases[] = {
        {"每晚睡眠（小时）", "每晚睡眠（小时）", "每晚睡眠（小时）"},
        {"入睡时段", "睡眠的时段", "入睡时段"},
        {"", "入睡时段", "入睡时段"},
        {" ", "", ""},
    };
    for (const auto& c : cases) {
        for (const qint64 sliderType : {1, 2}) {
            SCOPED_TRACE(std::string(c.title) + " / " + c.nodeText + " / type " +
                         std::to_string(sliderType));
            models::SliderNodeData node;
            node.sliderType = sliderType;
            node.max = 12;
            node.text = QString::fromUtf8(c.nodeText);
            MatrixSliderWidget slider(QString::fromUtf8(c.title), node, nullptr, nullptr);
            QStringList strips;
            for (const TitleStrip* strip : slider.findChildren<TitleStrip*>())
                strips << strip->text();
            const QString shown = QString::fromUtf8(c.shown);
            EXPECT_EQ(strips, shown.isEmpty() ? QStringList() : QStringList{shown});
        }
    }
}
}  // namespace
