// The pre-category tile: trimmed text and value, the fallback symbol and the slide into place.
#include "chat/widgets/card/top_summarize_widget.h"

#include <gtest/gtest.h>

#include <QTest>

#include "framework/widgets/common_image_view.h"
#include "support/run_task.h"

namespace {

TEST(TopSummarizeWidgetTest, ShowsTrimmedTextAndValueAndSlidesUp) {
    chat::TopSummarizeWidget tile(models::CategoryItemData::fromJson(
        {{"nodeId", 3}, {"icon", ""}, {"text", "  睡眠"}, {"key", "s"}, {"value", 7}}));
    EXPECT_EQ(tile.text(), "睡眠");
    EXPECT_EQ(tile.value(), "7");
    EXPECT_EQ(tile.findChild<framework::CommonImageView*>(), nullptr);
    EXPECT_EQ(tile.topMargin(), chat::TopSummarizeWidget::kSlideFrom);
    tile.show();
    EXPECT_TRUE(testing_support::waitUntil([&] { return tile.topMargin() == 0; },
                                           std::chrono::milliseconds(5000)));

    chat::TopSummarizeWidget withIcon(models::CategoryItemData::fromJson(
        {{"nodeId", 4}, {"icon", "https://img.example/i.png"}, {"key", "s"}, {"value", "好"}}));
    EXPECT_NE(withIcon.findChild<framework::CommonImageView*>(), nullptr);
    EXPECT_EQ(withIcon.text(), "");
}

}  // namespace
