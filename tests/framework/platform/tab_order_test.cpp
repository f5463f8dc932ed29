#include "framework/platform/tab_order.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A form made after its window's buttons, as a page rebuilds one: the form's controls, a combo
// box among them, go between the buttons.
TEST(TabOrder, AFormMadeLaterGoesBeforeItsButtonWithoutItsComboBoxesPopup) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* back = new QPushButton(QStringLiteral("back"), &window);
    auto* submit = new QPushButton(QStringLiteral("submit"), &window);
    column->addWidget(back);
    column->addWidget(submit);
    auto* form = new QWidget;
    auto* fields = new QVBoxLayout(form);
    auto* first = new QLineEdit(form);
    auto* choice = new QComboBox(form);
    choice->addItems({QStringLiteral("a"), QStringLiteral("b")});
    choice->view();  // its popup list, a window of its own, as once styled or opened
    auto* last = new QLineEdit(form);
    for (QWidget* w : std::initializer_list<QWidget*>{first, choice, last}) fields->addWidget(w);
    column->insertWidget(1, form);

    const QList<QWidget*> stops = framework::tabStopsOf(form);
    EXPECT_EQ(stops, (QList<QWidget*>{first, choice, last}));
    framework::putInTabOrderBefore(stops, submit);
    EXPECT_EQ(back->nextInFocusChain(), first);
    EXPECT_EQ(first->nextInFocusChain(), choice);
    EXPECT_EQ(choice->nextInFocusChain(), last);
    EXPECT_EQ(last->nextInFocusChain(), submit);
}

}  // namespace
