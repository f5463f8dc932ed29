#include "quintarel/models/murn_user_profile.h"

#include <gtest/gtest.h>

namespace quintarel {
namespace {

TEST(MurnUserProfileTest, WritesTheBasicBlockAlwaysAndSectionsWithContent) {
    EXPECT_EQ(MurnUserProfile().toMarkdown(),
              "# 用户画像\n\n## 基本信息\n- 姓名：\n- 科室：\n- 职称：\n\n");
    MurnUserProfile full;
    full.name = QStringLiteral("王医生");
    full.department = QStringLiteral("内分泌科");
    full.title = QStringLiteral("主任医师");
    full.specialties = {"糖尿病", "甲状腺"};
    full.workPreferences = {"简洁"};
    full.customNotes = QStringLiteral("周三门诊\n周五手术");
    EXPECT_EQ(full.toMarkdown(),
              "# 用户画像\n\n## 基本信息\n- 姓名：王医生\n- 科室：内分泌科\n- 职称：主任医师\n\n"
              "## 专业领域\n糖尿病, 甲状腺\n\n## 工作偏好\n简洁\n\n## "
              "自定义备注\n周三门诊\n周五手术\n\n");
    EXPECT_EQ(MurnUserProfile::fromMarkdown(full.toMarkdown()), full);
}

TEST(MurnUserProfileTest, ProfilesRoundTrip) {
    MurnUserProfile departmentOnly;
    departmentOnly.department = QStringLiteral("心内科");
    MurnUserProfile listsOnly;
    listsOnly.specialties = {"a", "b", "c"};
    listsOnly.workPreferences = {"x y", "中文"};
    MurnUserProfile notesOnly;
    notesOnly.customNotes = QStringLiteral("只有备注");
    MurnUserProfile latin;
    latin.name = QStringLiteral("Dr. Li: MD");
    latin.title = QStringLiteral("- attending");
    for (const MurnUserProfile& p :
         {MurnUserProfile(), departmentOnly, listsOnly, notesOnly, latin})
        EXPECT_EQ(MurnUserProfile::fromMarkdown(p.toMarkdown()), p) << p.toMarkdown().toStdString();

    const MurnUserProfile read = MurnUserProfile::fromMarkdown(departmentOnly.toMarkdown());
    EXPECT_FALSE(read.name) << "an empty basic line takes nothing from the next line";
    EXPECT_FALSE(read.title);
}

TEST(MurnUserProfileTest, FreeTextBecomesTheNotes) {
    const QString initial = QStringLiteral(
        "# User Profile\n\n> 本文件记录用户的角色、偏好和工作习惯，帮助 AI 提供个性化支持。\n\n"
        "<!-- 当前以手动编辑为主，自动画像构建待上线 -->\n");
    const MurnUserProfile fromTemplate = MurnUserProfile::fromMarkdown(initial);
    EXPECT_EQ(fromTemplate.customNotes, initial.trimmed());
    EXPECT_FALSE(fromTemplate.name);
    EXPECT_TRUE(fromTemplate.specialties.isEmpty());

    EXPECT_TRUE(MurnUserProfile::fromMarkdown("").isEmpty());
    EXPECT_FALSE(fromTemplate.isEmpty());
}

TEST(MurnUserProfileTest, BasicLinesTakeEitherColonAndTheRestOfTheLine) {
    const MurnUserProfile p =
        MurnUserProfile::fromMarkdown("- 姓名:  张三  \n- 职称：\n- 科室：外科 二病区\n");
    EXPECT_EQ(p.name, "张三");
    EXPECT_FALSE(p.title);
    EXPECT_EQ(p.department, "外科 二病区");
}

TEST(MurnUserProfileTest, ListsSplitAtBothCommasAndSkipHeadingsAndBullets) {
    const QString text = QStringLiteral(
        "- 姓名：x\n## 专业领域\n糖尿病，高血压, 肥胖\n- 不是条目\n\n  ,  ，\n"
        "# 一级标题\n后面的行\n");
    EXPECT_EQ(MurnUserProfile::extractList(text, "专业领域"),
              (QStringList{"糖尿病", "高血压", "肥胖"}));
    EXPECT_EQ(MurnUserProfile::extractSection(text, "专业领域"),
              "糖尿病，高血压, 肥胖\n- 不是条目\n\n  ,  ，");
    EXPECT_TRUE(MurnUserProfile::extractList(text, "工作偏好").isEmpty());
    EXPECT_FALSE(MurnUserProfile::extractSection(text, "工作偏好"));
}

TEST(MurnUserProfileTest, TheLastSectionRunsToTheEnd) {
    const QString text = QStringLiteral("- 姓名：x\n##自定义备注  \n第一行\n第二行\n");
    EXPECT_EQ(MurnUserProfile::extractSection(text, "自定义备注"), "第一行\n第二行\n");
    EXPECT_EQ(MurnUserProfile::fromMarkdown(text).customNotes, "第一行\n第二行");
}

}  // namespace
}  // namespace quintarel
