#include "quintarel/widgets/hub/hub_filters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStringList>

#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::waitUntil;

TEST(HubChoiceChipsTest, ChoosingFadesTheTwoChipsThatChangeAndReportsEveryTap) {
    QStringList chosen;
    HubChoiceChips chips({{QStringLiteral("a"), QStringLiteral("全部")},
                          {QStringLiteral("b"), QStringLiteral("科研")},
                          {QStringLiteral("c"), QStringLiteral("教学")}},
                         [&](const QString& value) { chosen << value; });
    chips.setSelected(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] {
        return chips.chip(QStringLiteral("a"))->property("selectedness").toDouble() == 1.0;
    }));

    chips.chip(QStringLiteral("b"))->click();
    EXPECT_EQ(chosen, QStringList{QStringLiteral("b")});
    EXPECT_FALSE(chips.chip(QStringLiteral("b"))->isChecked()) << "the owner decides";
    chips.setSelected(QStringLiteral("b"));
    EXPECT_TRUE(chips.chip(QStringLiteral("b"))->isChecked());
    EXPECT_LT(chips.chip(QStringLiteral("b"))->property("selectedness").toDouble(), 1.0)
        << "the look fades in";
    ASSERT_TRUE(waitUntil([&] {
        return chips.chip(QStringLiteral("b"))->property("selectedness").toDouble() == 1.0 &&
               chips.chip(QStringLiteral("a"))->property("selectedness").toDouble() == 0.0;
    }));
    EXPECT_EQ(chips.chip(QStringLiteral("c"))->property("selectedness").toDouble(), 0.0);
}

TEST(HubChoiceChipsTest, TheRowStartsAtTheLeft) {
    HubChoiceChips chips({{QStringLiteral("a"), QStringLiteral("全部")},
                          {QStringLiteral("b"), QStringLiteral("科研")}},
                         {});
    chips.resize(800, chips.heightForWidth(800));
    chips.show();
    QApplication::processEvents();
    EXPECT_EQ(chips.chip(QStringLiteral("a"))->x(), 0);
    EXPECT_LT(chips.chip(QStringLiteral("b"))->x(), 200);
}

}  // namespace
}  // namespace quintarel
