#include "quintarel/models/memory_sections.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace quintarel {
namespace {

using S = MemorySection;

TEST(MemorySectionsTest, KeywordLinesSwitchTheSectionAndNeverBecomeItems) {
    const struct {
        const char* text;
        QList<MemoryEntry> items;
    } cases[] = {
        {"  \n", {}},
        {"# Murn Memory\n\n> 记录工作经验和专业知识。\n\n<!-- 首次创建，等待活动沉淀后自动更新 "
         "-->\n",
         {{"<!-- 首次创建，等待活动沉淀后自动更新 -->", S::knowledgeAccumulation}}},
        {"## 待跟进\n- 跟进患者复诊\n- 复查血糖", {{"复查血糖", S::focus}}},
        {"## 重点事项\n- 低盐\n## 用户偏好与约束\n- 早上沟通",
         {{"低盐", S::focus}, {"早上沟通", S::focus}}},
        {"第一行\n第二行\n\n第三行\n- 条目",
         {{"第一行\n第二行\n第三行", S::other}, {"条目", S::other}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStructuredMemory(QString::fromUtf8(c.text)), c.items) << c.text;
}

}  // namespace
}  // namespace quintarel
