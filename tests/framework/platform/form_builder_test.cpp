#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include "framework/platform/form_builder_fields.h"
#include "framework/platform/input_filter.h"
#include "framework/platform/pin_code_input.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/platform/text_input_box.h"
#include "support/print_to.h"

namespace {

using framework::FormBuilder;
using framework::FormBuilderTextField;

TEST(FormBuilderTest, NestedFieldsRegisterByNameAndValidateTogether) {
    FormBuilder form;
    auto* layout = new QVBoxLayout(&form);
    auto* name = new FormBuilderTextField(QStringLiteral("name"), {.initialText = "Ann"});
    name->setValidator(framework::FormBuilderValidators::required(QStringLiteral("姓名不能为空")));
    // A field inside a wrapper that joins the form afterwards registers too.
    auto* wrapper = new QWidget();
    auto* inner = new QVBoxLayout(wrapper);
    auto* gender = new framework::FormBuilderRadioGroup(
        QStringLiteral("gender"), QStringLiteral("性别"), 2,
        {{1, QStringLiteral("男")}, {2, QStringLiteral("女")}});
    inner->addWidget(gender);
    layout->addWidget(name);
    layout->addWidget(wrapper);
    form.show();

    EXPECT_EQ(form.fieldNames(), (QStringList{"gender", "name"}));
    EXPECT_EQ(form.initialValue().value("name"), QStringLiteral("Ann"));
    EXPECT_EQ(form.instantValue().value("gender"), 2);

    name->input()->lineEdit()->clear();
    QTest::keyClicks(name->input()->lineEdit(), QStringLiteral("   "));
    EXPECT_FALSE(form.saveAndValidate());
    EXPECT_EQ(name->errorText(), QStringLiteral("姓名不能为空"));
    EXPECT_EQ(form.value().value("name"), QStringLiteral("   "));

    QTest::mouseClick(gender->buttons()[0], Qt::LeftButton);
    QTest::keyClicks(name->input()->lineEdit(), QStringLiteral("Bo"));
    EXPECT_TRUE(form.saveAndValidate());
    EXPECT_EQ(form.value().value("gender"), 1);
    EXPECT_EQ(form.value().value("name"), QStringLiteral("   Bo"));

    form.reset();
    EXPECT_EQ(form.instantValue().value("name"), QStringLiteral("Ann"));
    EXPECT_EQ(form.instantValue().value("gender"), 2);
}

TEST(FormBuilderTest, SavedValuesOutliveTheirFieldsAndCodeSetsThemUntilReset) {
    FormBuilder form;
    auto* layout = new QVBoxLayout(&form);
    auto* total = new FormBuilderTextField(QStringLiteral("total"), {});
    auto* days = new FormBuilderTextField(QStringLiteral("days"), {});
    layout->addWidget(total);
    layout->addWidget(days);
    form.show();

    form.setValue(QStringLiteral("total"), QStringLiteral("3"));
    form.setValue(QStringLiteral("executeType"), 2);
    EXPECT_EQ(total->input()->lineEdit()->text(), QStringLiteral("3")) << "shown field follows";
    QTest::keyClicks(days->input()->lineEdit(), QStringLiteral("7"));
    form.save();
    delete days;  // the field leaves the screen
    total->input()->lineEdit()->clear();
    QTest::keyClicks(total->input()->lineEdit(), QStringLiteral("4"));
    form.save();
    EXPECT_EQ(form.value(), (QVariantMap{{"total", QStringLiteral("4")},
                                         {"days", QStringLiteral("7")},
                                         {"executeType", 2}}));

    form.reset();
    EXPECT_TRUE(form.value().isEmpty());
    EXPECT_EQ(total->input()->lineEdit()->text(), QString());
}

TEST(FormBuilderTest, DropdownItemsCarryIntegersAndAnUnknownValueChoosesNone) {
    FormBuilder form;
    auto* layout = new QVBoxLayout(&form);
    auto* kind = new framework::FormBuilderDropdown(
        QStringLiteral("kind"), QStringLiteral("类型"), 10,
        {{0, QStringLiteral("对话")}, {10, QStringLiteral("问卷")}, {30, QStringLiteral("工具")}});
    kind->setValidator(framework::FormBuilderValidators::required(QStringLiteral("请选择类型")));
    layout->addWidget(kind);
    EXPECT_EQ(kind->value(), 10);
    kind->comboBox()->setCurrentIndex(2);
    Q_EMIT kind->comboBox()->activated(2);
    EXPECT_EQ(form.instantValue().value("kind"), 30);

    kind->setValue(7);
    EXPECT_FALSE(kind->value().isValid()) << "no item carries 7";
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(kind->errorText(), QStringLiteral("请选择类型"));
}

TEST(TextInputBoxTest, FiltersLengthCapAndControllerStayInStep) {
    framework::TextEditingController controller(QStringLiteral("12"));
    framework::TextInputBox box({.maxLength = 4,
                                 .inputFilters = {framework::InputFilters::digitsOnly()},
                                 .controller = &controller,
                                 .initialText = QStringLiteral("ignored")});
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    QTest::keyClicks(box.lineEdit(), QStringLiteral("a3b45"));
    EXPECT_EQ(box.text(), QStringLiteral("1234"));
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("1234"));
    EXPECT_EQ(controller.text(), QStringLiteral("1234"));
    ASSERT_NE(box.counter(), nullptr);
    EXPECT_EQ(box.counter()->text(), QStringLiteral("4/4"));
    controller.setText(QStringLiteral("9"));
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("9"));
}

// A style's border and padding take room inside the box's fixed height: the line asked for
// still shows whole.
TEST(TextInputBoxTest, AStyledMultilineBoxShowsItsLineInsideItsPadding) {
    const QString saved = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral(
        "QPlainTextEdit[kitInput=\"outlined\"] { border: 1px solid grey; padding: 10px; }"));
    {
        framework::TextInputBox box({.minLines = 1,
                                     .keyboardType = framework::KeyboardType::Multiline,
                                     .initialText = QStringLiteral("系统提示语"),
                                     .inputStyle = QStringLiteral("outlined")});
        box.resize(300, box.sizeHint().height());
        box.show();
        QCoreApplication::processEvents();
        const auto* edit = box.findChild<QPlainTextEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_GE(edit->viewport()->height(), QFontMetrics(edit->font()).lineSpacing());
    }
    qApp->setStyleSheet(saved);
}

TEST(PinCodeInputTest, TypingFillsCellsAndCompletesAtSix) {
    framework::PinCodeInput pin({});
    pin.show();
    pin.setFocus();
    QString completed;
    QObject::connect(&pin, &framework::PinCodeInput::completed,
                     [&](const QString& code) { completed = code; });
    QTest::keyClicks(&pin, QStringLiteral("12a3"));
    EXPECT_EQ(pin.text(), QStringLiteral("123"));
    EXPECT_EQ(pin.cursorCell(), 3);
    QTest::keyClick(&pin, Qt::Key_Backspace);
    EXPECT_EQ(pin.text(), QStringLiteral("12"));
    QTest::keyClicks(&pin, QStringLiteral("34567"));
    EXPECT_EQ(pin.text(), QStringLiteral("123456"));
    EXPECT_EQ(completed, QStringLiteral("123456"));
    EXPECT_EQ(pin.cursorCell(), -1);
    EXPECT_EQ(pin.size(), QSize(6 * 56 + 5 * 8, 56));
}

// The window's back keys (the router's Backspace and Esc) sit above the boxes: Backspace and
// typed characters belong to the boxes, Esc still leaves.
TEST(PinCodeInputTest, BackspaceClearsACellInsteadOfLeavingThePage) {
    QWidget window;
    window.resize(500, 200);
    QStringList fired;
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_1)}) {
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated,
                         [&fired, keys] { fired << keys.toString(); });
    }
    auto* pin = new framework::PinCodeInput({}, nullptr, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    pin->setFocus();
    ASSERT_TRUE(pin->hasFocus());
    QTest::keyClicks(pin, QStringLiteral("123456"));
    EXPECT_EQ(pin->text(), QStringLiteral("123456"));
    QTest::keyClick(pin, Qt::Key_Backspace);
    QTest::keyClick(pin, Qt::Key_Backspace);
    EXPECT_EQ(pin->text(), QStringLiteral("1234"));
    EXPECT_TRUE(fired.isEmpty()) << fired.join(u',').toStdString();
    QTest::keyClick(pin, Qt::Key_Escape);
    EXPECT_EQ(fired, QStringList{QStringLiteral("Esc")});
    EXPECT_EQ(pin->text(), QStringLiteral("1234"));
}

}  // namespace
