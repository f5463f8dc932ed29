#include "models/cognitive/cognitive_dimension.h"

#include <gtest/gtest.h>

namespace {

using models::CognitiveDimension;

TEST(CognitiveDimensionTest, OrderTextsAndColours) {
    const struct {
        CognitiveDimension value;
        const char* text;
        const char* description;
        QRgb argb;
    } cases[] = {
        {CognitiveDimension::executive, "CognitiveDimension.executive", "规划、任务切换与抑制控制",
         0xFF1565C0},
        {CognitiveDimension::memory, "CognitiveDimension.memory", "工作记忆与短时记忆", 0xFF00838F},
        {CognitiveDimension::attention, "CognitiveDimension.attention", "持续注意与选择性注意",
         0xFF2E7D32},
        {CognitiveDimension::visualPerception, "CognitiveDimension.visualPerception",
         "空间感知与模式识别", 0xFF6A1B9A},
        {CognitiveDimension::abstraction, "CognitiveDimension.abstraction", "逻辑推理与类比归纳",
         0xFFE65100},
        {CognitiveDimension::calculation, "CognitiveDimension.calculation", "数字处理与运算能力",
         0xFF00695C},
    };
    const QList<CognitiveDimension> all = models::cognitiveDimensions();
    ASSERT_EQ(all.size(), int(std::size(cases)));
    for (int i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(all[i], cases[i].value);
        EXPECT_EQ(static_cast<int>(all[i]), i);
        EXPECT_EQ(models::toString(all[i]), QString::fromLatin1(cases[i].text));
        EXPECT_EQ(models::description(all[i]), QString::fromUtf8(cases[i].description));
        EXPECT_EQ(models::color(all[i]).rgba(), cases[i].argb);
        EXPECT_EQ(models::color(all[i]).alpha(), 255);
    }
}

}  // namespace
