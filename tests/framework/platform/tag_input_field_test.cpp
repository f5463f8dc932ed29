#include "framework/platform/tag_input_field.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "framework/platform/enter_key_action.h"
#include "support/print_to.h"

namespace {

void type(framework::TagInputField& field, const QString& text) {
    field.lineEdit()->setText(text);
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
}

TEST(TagInputFieldTest, EnterAddsTheTrimmedTextAndRepeatsAreKept) {
    framework::TagInputField field({QStringLiteral("失眠")});
    QSignalSpy changed(&field, &framework::TagInputField::tagsChanged);
    type(field, QStringLiteral("  焦虑 "));
    type(field, QStringLiteral("   "));
    type(field, QStringLiteral("焦虑"));
    EXPECT_EQ(field.tags(), QStringList({"失眠", "焦虑", "焦虑"}));
    EXPECT_EQ(changed.count(), 2) << "blank text adds nothing";
    EXPECT_TRUE(field.lineEdit()->text().isEmpty());
    ASSERT_EQ(field.removeButtons().size(), 3);

    qobject_cast<QAbstractButton*>(field.removeButtons()[1])->click();
    EXPECT_EQ(field.tags(), QStringList({"失眠", "焦虑"}));
    EXPECT_EQ(changed.last().first().toStringList(), field.tags());

    field.setTags(field.tags());
    EXPECT_EQ(changed.count(), 3) << "the same tags are no change";
    field.setTags({});
    EXPECT_TRUE(field.removeButtons().isEmpty());
}

// In a form whose Enter submits: the Enter that adds a tag stays in the field; with nothing
// typed, Enter submits.
TEST(TagInputFieldTest, TheEnterThatAddsATagDoesNotSubmitItsForm) {
    QWidget form;
    auto* field = new framework::TagInputField({}, &form);
    auto* submit = new QPushButton(QStringLiteral("save"), &form);
    submit->move(0, 60);
    framework::EnterKeyAction::install(&form, submit);
    QSignalSpy submitted(submit, &QPushButton::clicked);
    form.show();

    type(*field, QStringLiteral("失眠"));
    EXPECT_EQ(field->tags(), QStringList({"失眠"}));
    EXPECT_EQ(submitted.count(), 0);
    type(*field, QString());
    EXPECT_EQ(submitted.count(), 1);
    EXPECT_EQ(field->tags(), QStringList({"失眠"}));
}

TEST(TagInputFieldTest, ThePrefixTakesAtMostFourFifthsOfTheWindowAndScrolls) {
    QWidget window;
    window.resize(400, 100);
    auto* field = new framework::TagInputField({}, &window);
    field->setGeometry(0, 0, 400, 60);
    window.show();
    QStringList many;
    for (int i = 0; i < 30; ++i) many.append(QStringLiteral("标签%1").arg(i));
    field->setTags(many);
    auto* prefix = field->findChild<QScrollArea*>();
    ASSERT_NE(prefix, nullptr);
    EXPECT_LE(prefix->width(), 320);
    EXPECT_GT(prefix->widget()->sizeHint().width(), prefix->width()) << "the rest scrolls";
}

}  // namespace
