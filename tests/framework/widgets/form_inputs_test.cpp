#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"
#include "framework/widgets/group_button/group_button.h"
#include "framework/widgets/group_button/group_button_options_builder.h"
#include "framework/widgets/preview.h"
#include "framework/widgets/text_fields.h"
#include "support/app_look.h"
#include "support/print_to.h"

namespace {

using framework::FormTextField;
using framework::KeyboardType;

struct ValidationCase {
    const char* label;
    bool require;
    int minLength, maxLength;
    qint64 maxNum;
    const char* typed;
    const char* error;  // nullptr: valid
};

TEST(FormTextFieldTest, ValidatesRequiredLengthAndNumberInThatOrder) {
    const ValidationCase cases[] = {
        {"年龄", true, 1, 3, 100, "", "年龄不能为空"},
        {"年龄", true, 1, 3, 100, "150", "请输入正确的年龄"},
        {"年龄", true, 1, 3, 100, "1500", "请输入正确的年龄"},
        {"年龄", true, 1, 3, 100, "99", nullptr},
        {"", true, 0, 0, 0, "  ", "不能为空"},
        {"手机号", false, 11, 11, 99999999999, "1380000000", "请输入正确的手机号"},
        {"手机号", false, 11, 11, 99999999999, "13800000000", nullptr},
        // An optional field may stay empty even with a minimum length.
        {"备注", false, 2, 10, 0, "", nullptr},
        {"备注", false, 2, 10, 0, "a", "请输入正确的备注"},
        {"名称", false, 0, 0, 0, "anything", nullptr},
    };
    for (const ValidationCase& c : cases) {
        FormTextField field("f", QString::fromUtf8(c.label), {}, c.minLength, c.maxLength,
                            {.maxNum = c.maxNum, .require = c.require});
        field.show();
        QTest::keyClicks(field.input()->lineEdit(), QString::fromUtf8(c.typed));
        const bool valid = field.field()->validate();
        SCOPED_TRACE(std::string(c.label) + " / " + c.typed);
        EXPECT_EQ(valid, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(field.field()->errorText(), QString::fromUtf8(c.error));
        }
    }
}

TEST(FormTextFieldTest, LabelRowShowsTheRequiredMarkOrABlankAndNothingWithoutALabel) {
    FormTextField required("a", QStringLiteral("姓名"), {}, 0, 0, {.require = true});
    ASSERT_NE(required.labelText(), nullptr);
    EXPECT_EQ(required.labelText()->text(), QStringLiteral("姓名"));
    EXPECT_EQ(required.requiredMark()->text(), QStringLiteral("*"));
    FormTextField optional("b", QStringLiteral("备注"), {}, 0, 0);
    EXPECT_EQ(optional.requiredMark()->text(), QStringLiteral(" "));
    FormTextField bare("c", QString(), {}, 0, 0);
    EXPECT_EQ(bare.labelText(), nullptr);
    EXPECT_EQ(bare.requiredMark(), nullptr);
    EXPECT_EQ(bare.input()->lineEdit()->placeholderText(), QStringLiteral("请输入"));
}

TEST(FormTextFieldTest, HardLimitOnlyForSeveralLinesBelowAThousand) {
    FormTextField limited("a", QStringLiteral("简介"), {}, 0, 500, {.minLines = 5});
    limited.show();
    EXPECT_EQ(limited.input()->maxLength(), 500);
    QTest::keyClicks(limited.input()->plainTextEdit(), QString(600, QLatin1Char('x')));
    EXPECT_EQ(limited.input()->text().size(), 500);
    ASSERT_NE(limited.input()->counter(), nullptr);
    EXPECT_EQ(limited.input()->counter()->text(), QStringLiteral("500/500"));

    FormTextField unlimited("b", QStringLiteral("简介"), {}, 0, 1000, {.minLines = 5});
    EXPECT_EQ(unlimited.input()->maxLength(), 0);
    EXPECT_EQ(unlimited.input()->counter(), nullptr);
    unlimited.field()->setValue(QString(1001, QLatin1Char('x')));
    EXPECT_FALSE(unlimited.field()->validate());
    EXPECT_EQ(unlimited.field()->errorText(), QStringLiteral("请输入正确的简介"));

    // The larger of the line counts wins and makes the plain keyboard multi-line.
    FormTextField lines("c", QStringLiteral("x"), {}, 0, 0, {.maxLines = 1, .minLines = 5});
    EXPECT_EQ(lines.input()->visibleLines(), 5);
    EXPECT_EQ(lines.input()->keyboardType(), KeyboardType::Multiline);
    FormTextField number("d", QStringLiteral("x"), {}, 0, 0,
                         {.keyboardType = KeyboardType::Number, .maxLines = 3});
    EXPECT_EQ(number.input()->keyboardType(), KeyboardType::Number);
}

TEST(FormTextFieldTest, ControllerWinsOverTheInitialValueAndTheFormCollectsByName) {
    framework::TextEditingController controller(QStringLiteral("来自控制器"));
    framework::FormBuilder form;
    auto* layout = new QVBoxLayout(&form);
    auto* withController = new FormTextField("name", QStringLiteral("姓名"), "初始", 0, 0,
                                             {.controller = &controller, .require = true});
    auto* age = new FormTextField("age", QStringLiteral("年龄"), 30, 1, 3, {.maxNum = 100});
    auto* secret = new FormTextField("pwd", QStringLiteral("密码"), {}, 0, 0,
                                     {.enabled = false, .obscureText = true});
    layout->addWidget(withController);
    layout->addWidget(age);
    layout->addWidget(secret);
    form.show();
    EXPECT_EQ(withController->input()->text(), QStringLiteral("来自控制器"));
    EXPECT_EQ(secret->input()->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(secret->input()->lineEdit()->isEnabled());

    QTest::keyClicks(age->input()->lineEdit(), QStringLiteral("0"));
    EXPECT_FALSE(form.saveAndValidate());
    EXPECT_EQ(age->field()->errorText(), QStringLiteral("请输入正确的年龄"));
    age->input()->lineEdit()->clear();
    QTest::keyClicks(age->input()->lineEdit(), QStringLiteral("42"));
    EXPECT_TRUE(form.saveAndValidate());
    EXPECT_EQ(form.value().value("name"), QStringLiteral("来自控制器"));
    EXPECT_EQ(form.value().value("age"), QStringLiteral("42"));
    testing_support::savePreview(&form, QStringLiteral("form_text_fields"));
}

TEST(FormRadioGroupTest, GenderGroupIsRequiredAndNamed) {
    framework::FormGenderRadioGroup empty({});
    empty.show();
    EXPECT_EQ(empty.name(), QStringLiteral("gender"));
    EXPECT_EQ(empty.label()->text(), QStringLiteral("性别"));
    ASSERT_EQ(empty.buttons().size(), 2);
    EXPECT_EQ(empty.buttons()[0]->text(), QStringLiteral("男"));
    EXPECT_TRUE(empty.hasUnderline());
    EXPECT_FALSE(empty.validate());
    EXPECT_EQ(empty.errorText(), QStringLiteral("This field cannot be empty."));
    QTest::mouseClick(empty.buttons()[1], Qt::LeftButton);
    EXPECT_EQ(empty.value(), 2);
    EXPECT_TRUE(empty.validate());

    // Its label is set as the text fields' labels above and below it in a form.
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* age = new framework::FormTextField("age", QStringLiteral("年龄"), {}, 1, 3, {}, &form);
    auto* gender = new framework::FormGenderRadioGroup(1, false, &form);
    column->addWidget(age);
    column->addWidget(gender);
    form.show();
    EXPECT_EQ(QFontInfo(gender->label()->font()).pixelSize(),
              QFontInfo(age->labelText()->font()).pixelSize());

    framework::FormGenderRadioGroup plain(1, true);
    EXPECT_FALSE(plain.hasUnderline());
    EXPECT_TRUE(plain.buttons()[0]->isChecked());

    framework::FormRadioGroup level("level", QStringLiteral("等级"), "b",
                                    {{"a", QStringLiteral("甲")}, {"b", QStringLiteral("乙")}});
    EXPECT_EQ(level.value(), QStringLiteral("b"));
    EXPECT_TRUE(level.validate());
}

TEST(TextFieldsTest, KeyboardKindsFollowTheLineLimits) {
    using framework::UnderlineTextField;
    struct Case {
        std::optional<KeyboardType> given;
        std::optional<int> maxLines;
        KeyboardType expected;
    };
    const Case cases[] = {{std::nullopt, std::nullopt, KeyboardType::Multiline},
                          {std::nullopt, 1, KeyboardType::Text},
                          {std::nullopt, 3, KeyboardType::Multiline},
                          {KeyboardType::Text, 3, KeyboardType::Multiline},
                          {KeyboardType::Text, 1, KeyboardType::Text},
                          {KeyboardType::Number, 3, KeyboardType::Number}};
    for (const Case& c : cases) {
        EXPECT_EQ(UnderlineTextField::keyboardFor(c.given, c.maxLines), c.expected);
    }

    QStringList changes;
    framework::TextEditingController controller;
    UnderlineTextField underline(
        QStringLiteral("备注"), 1,
        {.controller = &controller, .onChanged = [&](const QString& t) { changes << t; }});
    underline.show();
    EXPECT_EQ(underline.caption()->text(), QStringLiteral("备注"));
    EXPECT_EQ(underline.input()->lineEdit()->placeholderText(), QStringLiteral("备注"));
    QTest::keyClicks(underline.input()->lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(changes, (QStringList{"a", "ab"}));
    EXPECT_EQ(controller.text(), QStringLiteral("ab"));

    framework::OutlineTextField outline(QStringLiteral("描述"), std::nullopt, &controller);
    EXPECT_TRUE(outline.input()->isMultiline());
    EXPECT_EQ(outline.input()->text(), QStringLiteral("ab"));
    framework::CollapsedTextField collapsed(QStringLiteral("搜索"), nullptr);
    EXPECT_FALSE(collapsed.isMultiline());
    EXPECT_EQ(collapsed.lineEdit()->placeholderText(), QStringLiteral("搜索"));
}

// A several-line outlined field shows its text's lines, from one up to its maximum, and scrolls
// only beyond it: a one-line text never sits beside a scroll bar squeezed into one line.
TEST(TextFieldsTest, AnOutlinedFieldGrowsWithItsTextUpToItsMaximum) {
    const testing_support::AppThemeInstalled look;
    struct Case {
        std::optional<int> maxLines;
        QString text;
        int lines;
        bool scrolls;
    };
    const QString four = QStringLiteral("一\n二\n三\n四");
    const Case cases[] = {
        {std::nullopt, QString(), 1, false},
        {std::nullopt, QStringLiteral("你是一名精神科医生，请根据病历回答。"), 1, false},
        {std::nullopt, four, 4, false},
        {std::nullopt, QString(200, u'长'), 0, false},  // wraps: more than one line
        {2, four, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(8).toStdString());
        framework::TextEditingController controller(c.text);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field =
            new framework::OutlineTextField(QStringLiteral("系统提示语"), c.maxLines, &controller);
        column->addWidget(field);
        column->addStretch();
        window.resize(360, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        QPlainTextEdit* editor = field->input()->plainTextEdit();
        ASSERT_TRUE(editor);
        if (c.lines > 0) {
            EXPECT_EQ(field->input()->visibleLines(), c.lines);
        } else {
            EXPECT_GT(field->input()->visibleLines(), 1);
        }
        EXPECT_EQ(editor->verticalScrollBar()->isVisible(), c.scrolls)
            << editor->height() << " high";
    }
}

TEST(ButtonsTest, IconTextButtonIsDisabledWhileBusyOrWithoutACallback) {
    int presses = 0;
    framework::IconTextButton idle([&] { ++presses; }, QStringLiteral("print"),
                                   QStringLiteral("打印"));
    idle.show();
    EXPECT_TRUE(idle.isEnabled());
    EXPECT_NE(idle.iconLabel(), nullptr);
    EXPECT_EQ(idle.textLabel()->text(), QStringLiteral("打印"));
    QTest::mouseClick(&idle, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    framework::IconTextButton busy([&] { ++presses; }, QStringLiteral("print"),
                                   QStringLiteral("打印"), {.busy = true, .iconSize = 30});
    busy.show();
    EXPECT_FALSE(busy.isEnabled());
    EXPECT_EQ(busy.iconLabel(), nullptr);
    ASSERT_NE(busy.spinner(), nullptr);
    EXPECT_EQ(busy.spinner()->size(), QSize(30, 30));
    QTest::mouseClick(&busy, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    framework::IconTextButton none({}, QStringLiteral("print"), QStringLiteral("打印"));
    EXPECT_FALSE(none.isEnabled());

    framework::TextElevatedButton raised(
        QStringLiteral("保存"), [&] { ++presses; }, 20);
    raised.show();
    QTest::mouseClick(&raised, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(framework::IconTextElevatedButton({}).text(), QStringLiteral("下载pdf"));
}

TEST(ButtonsTest, AnIconTextButtonShowsWhenItHasTheFocus) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QPushButton(QStringLiteral("其他"), &window);
    auto* button = new framework::IconTextButton([] {}, QStringLiteral("expand_more"),
                                                 QStringLiteral("加载更多"), {}, &window);
    layout->addWidget(other);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    const QPoint edge(1, button->height() / 2);
    const QColor unfocused = button->grab().toImage().pixelColor(edge);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    const QColor focused = button->grab().toImage().pixelColor(edge);
    const QColor ring = framework::AppTheme::tokens().focusRing;
    EXPECT_NE(focused, unfocused);
    EXPECT_LE(std::abs(focused.red() - ring.red()) + std::abs(focused.green() - ring.green()) +
                  std::abs(focused.blue() - ring.blue()),
              30)
        << focused.name().toStdString() << " ring " << ring.name().toStdString();
}

TEST(ButtonsTest, TabItemsRoundTheirOuterCornersAndReportTheirIndex) {
    using framework::CornerRadii;
    using framework::TabItem;
    const framework::KitColors& k = framework::AppTheme::tokens().kit;
    QList<int> taps;
    auto tap = [&](int i) { taps << i; };
    TabItem both(true, 0, QStringLiteral("所有"), tap, {.isFirst = true, .isLast = true});
    EXPECT_EQ(both.cornerRadii(), (CornerRadii{.topLeft = 20, .bottomLeft = 20}));
    EXPECT_EQ(both.backgroundColor(), k.lightBlueAccent);
    EXPECT_EQ(both.textColor(), k.white);
    TabItem last(false, 3, QStringLiteral("科研"), tap, {.isLast = true});
    EXPECT_EQ(last.cornerRadii(), (CornerRadii{.topRight = 20, .bottomRight = 20}));
    EXPECT_EQ(last.backgroundColor(), k.white);
    EXPECT_EQ(last.textColor(), k.grey);
    TabItem middle(true, 1, QStringLiteral("治疗"), tap, {.selectedBgColor = Qt::red});
    EXPECT_EQ(middle.cornerRadii(), CornerRadii{});
    EXPECT_EQ(middle.backgroundColor(), QColor(Qt::red));
    last.show();
    QTest::mouseClick(&last, Qt::LeftButton);
    EXPECT_EQ(taps, QList<int>{3});
}

TEST(GroupButtonOptionsTest, KitLookWithDefaultsAndFreshObjects) {
    const framework::KitColors& k = framework::AppTheme::tokens().kit;
    framework::GroupButtonOptions options = framework::buildGroupButtonOptions();
    EXPECT_EQ(options.unselectedColor, k.white);
    EXPECT_EQ(options.selectedColor, k.blue);
    EXPECT_EQ(options.borderRadius, 28);
    EXPECT_EQ(options.spacing, 12);
    EXPECT_EQ(options.runSpacing, 12);
    EXPECT_EQ(options.textPadding, QMargins(18, 14, 18, 14));
    EXPECT_EQ(options.selectedTextStyle.weight, 600);
    EXPECT_TRUE(options.selectedShadow.isEmpty());
    options.spacing = 99;
    EXPECT_EQ(framework::buildGroupButtonOptions().spacing, 12);
    EXPECT_EQ(&framework::defaultGroupButtonOptions(), &framework::defaultGroupButtonOptions());
    const auto custom =
        framework::buildGroupButtonOptions({.buttonHeight = 40,
                                            .groupingType = framework::GroupingType::row,
                                            .unselectedColor = Qt::yellow});
    EXPECT_EQ(custom.unselectedColor, QColor(Qt::yellow));
    EXPECT_EQ(custom.buttonHeight, 40);
    EXPECT_EQ(custom.groupingType, framework::GroupingType::row);

    framework::GroupButton group({"有时", "经常", "总是"}, {}, true, std::nullopt, nullptr,
                                 framework::defaultGroupButtonOptions());
    group.body()->press(1);
    group.resize(400, 80);
    group.show();
    EXPECT_TRUE(group.body()->isSelected(1));
    testing_support::savePreview(&group, QStringLiteral("group_button_kit_options"));
}

}  // namespace
