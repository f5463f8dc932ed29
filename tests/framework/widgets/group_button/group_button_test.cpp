#include "framework/widgets/group_button/group_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <tuple>

#include "framework/widgets/preview.h"
#include "support/print_to.h"

namespace {

using framework::GroupButton;
using framework::GroupButtonController;
using framework::GroupButtonItem;
using Press = std::tuple<QString, int, bool>;

struct GroupFixture : ::testing::Test {
    QList<Press> presses;
    framework::GroupButtonBody::OnSelected record() {
        return [this](const QVariant& v, int i, bool s) { presses.append({v.toString(), i, s}); };
    }
    static void click(GroupButton& group, int index) {
        QTest::mouseClick(group.body()->button(index), Qt::LeftButton);
    }
    static GroupButtonItem* item(GroupButton& group, int index) {
        return qobject_cast<GroupButtonItem*>(group.body()->button(index));
    }
    const QVariantList values{"A", "B", "C", "D"};
};

TEST_F(GroupFixture, RadioKeepsExactlyOneSelected) {
    GroupButtonController controller;
    GroupButton group(values, record(), true, std::nullopt, &controller,
                      {.selectedColor = Qt::blue, .unselectedColor = Qt::white});
    group.show();
    click(group, 2);
    click(group, 0);
    click(group, 0);
    EXPECT_EQ(controller.selectedIndex(), 0);
    EXPECT_EQ(controller.selectedIndexes(), QSet<int>{0});
    EXPECT_EQ(presses, (QList<Press>{{"C", 2, true}, {"A", 0, true}, {"A", 0, true}}));
    EXPECT_TRUE(item(group, 0)->isSelected());
    EXPECT_FALSE(item(group, 2)->isSelected());
    EXPECT_EQ(item(group, 0)->backgroundColor(), QColor(Qt::blue));
    EXPECT_EQ(item(group, 0)->text(), QStringLiteral("A"));
}

TEST_F(GroupFixture, CheckModeTogglesAndRespectsTheCap) {
    GroupButton group(values, record(), false, 1);
    group.show();
    click(group, 1);
    click(group, 1);
    click(group, 0);
    click(group, 3);
    click(group, 0);
    EXPECT_EQ(
        presses,
        (QList<Press>{
            {"B", 1, true}, {"B", 1, false}, {"A", 0, true}, {"D", 3, false}, {"A", 0, false}}));
    EXPECT_TRUE(group.body()->controller()->selectedIndexes().isEmpty());
}

TEST_F(GroupFixture, OwnersControllerDrivesTheGroupAndCanBeSwapped) {
    GroupButton fresh(values, record(), false);
    EXPECT_TRUE(fresh.body()->controller()->selectedIndexes().isEmpty());

    GroupButtonController controller(std::nullopt, {1, 2});
    GroupButton group(values, record(), false, std::nullopt, &controller);
    group.show();
    EXPECT_TRUE(item(group, 1)->isSelected());
    controller.unselectAll();
    EXPECT_FALSE(item(group, 1)->isSelected());
    EXPECT_FALSE(item(group, 2)->isSelected());

    GroupButtonController other(std::nullopt, {3});
    group.setController(&other);
    EXPECT_TRUE(item(group, 3)->isSelected());
    controller.toggleIndexes({0});  // the old controller no longer counts
    EXPECT_FALSE(item(group, 0)->isSelected());
    testing_support::savePreview(&group, QStringLiteral("group_button"));
}

TEST_F(GroupFixture, BuilderContentIsPressableAndRebuiltOnChange) {
    QList<bool> built;
    GroupButton group(values, record(), true, std::nullopt, nullptr, {},
                      [&](bool selected, const QVariant& value) {
                          built.append(selected);
                          return new QLabel(value.toString() + (selected ? "*" : ""));
                      });
    group.show();
    click(group, 1);
    QApplication::processEvents();
    auto* label = group.body()->button(1)->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("B*"));
    EXPECT_EQ(presses.size(), 1);
}

// Every grouping centres, a wrap too: each of its runs stands in the middle of the group.
TEST_F(GroupFixture, AWrapCentresEachOfItsRuns) {
    GroupButton group({"A", "B", "C"}, record(), true, std::nullopt, nullptr,
                      {.spacing = 10, .runSpacing = 6, .buttonHeight = 40, .buttonWidth = 100});
    group.body()->layout()->setGeometry(QRect(0, 0, 300, group.body()->heightForWidth(300)));
    // Two buttons fill 210 of the first run, the third wraps alone.
    EXPECT_EQ(group.body()->button(0)->pos(), QPoint(45, 0));
    EXPECT_EQ(group.body()->button(1)->pos(), QPoint(155, 0));
    EXPECT_EQ(group.body()->button(2)->pos(), QPoint(100, 46));
}

}  // namespace
