#include "client/features/project/nav_category_picker.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>

#include "framework/components/nav_content_item_card.h"

namespace {

framework::NavCategory category(const QString& title, int entries) {
    framework::NavCategory c;
    c.text = title;
    for (int i = 0; i < entries; ++i) {
        framework::NavContentNodeData entry;
        entry.nodeId = i + 1;
        entry.text = QStringLiteral("量表 %1").arg(i + 1);
        entry.jsonId = i + 1;
        c.list.append(entry);
    }
    return c;
}

// A page shorter than its categories scrolls; it never squeezes a row of entry cards.
TEST(NavCategoryPickerTest, AShortPageScrollsInsteadOfCuttingTheEntryCards) {
    client::NavCategoryPickerOptions options;
    options.onEntryAction = [](const framework::NavContentNodeData&) {};
    client::NavCategoryPicker picker(
        {category("每日量表", 2), category("随访任务", 9), category("暂无内容", 0)}, options);
    picker.resize(1000, 300);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    const auto cards = picker.findChildren<framework::NavContentItemCard*>();
    ASSERT_EQ(cards.size(), 11);
    for (auto* scroll : picker.findChildren<QScrollArea*>()) {
        if (scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) continue;
        EXPECT_GE(scroll->viewport()->height(), scroll->widget()->sizeHint().height())
            << "a row of cards is cut";
    }
}

}  // namespace
