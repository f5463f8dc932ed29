#include <gtest/gtest.h>

#include "framework/constants/app_colors.h"
#include "framework/constants/code_labels.h"
#include "framework/constants/harness_package_group.h"
#include "framework/constants/res_colors.h"
#include "framework/constants/res_icons.h"
#include "support/print_to.h"

namespace {

using framework::AppColors;
using framework::CommonStatus;
using framework::FlowType;
using framework::HarnessPackageGroup;
using framework::ProductLine;
using framework::RecordProp;
using framework::ResColors;
using framework::ResIcons;
using framework::TaskStatus;
using framework::unDoneColor;
using framework::UserStatus;

TEST(ResIconsTest, LooksUpByExactValueAndFallsBackToSmartToy) {
    EXPECT_EQ(ResIcons::values().size(), 22);
    EXPECT_EQ(ResIcons::fromValue(QStringLiteral("support_agent")), ResIcons::supportAgent);
    EXPECT_EQ(ResIcons::fromValue(QStringLiteral("person")), ResIcons::person);
    for (const std::optional<QString>& v :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("Chat"),
          std::optional<QString>("nope")}) {
        EXPECT_EQ(ResIcons::fromValue(v), ResIcons::smartToy);
    }
    EXPECT_EQ(ResIcons::toIconData("medical").codePoint, 0xF06FCu);
    EXPECT_EQ(ResIcons::iconName(ResIcons::group), "groups_outlined");
    EXPECT_EQ(ResIcons::label(ResIcons::clinical), "临床");
    EXPECT_EQ(ResIcons::toString(ResIcons::smartToy), "ResIcons.smartToy");
}

TEST(ResColorsTest, LooksUpByCodeAndFallsBackToBlue) {
    EXPECT_EQ(ResColors::fromValue(10), ResColors::amber);
    EXPECT_EQ(ResColors::toColor(2), QColor::fromRgba(0xFFE57373));
    EXPECT_EQ(ResColors::fromValue(0), ResColors::blue);
    EXPECT_EQ(ResColors::fromValue(11), ResColors::blue);
    EXPECT_EQ(ResColors::label(ResColors::indigo), "靛蓝色");
}

TEST(HarnessPackageGroupTest, IdsThatDifferFromNamesAreFoundOnlyByTheirId) {
    EXPECT_EQ(HarnessPackageGroup::fromId(QStringLiteral("consumer")),
              HarnessPackageGroup::customer);
    EXPECT_EQ(HarnessPackageGroup::fromId(QStringLiteral("ims")), HarnessPackageGroup::integral);
    EXPECT_EQ(HarnessPackageGroup::fromId(QStringLiteral("customer")), std::nullopt);
    EXPECT_EQ(HarnessPackageGroup::fromId(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(HarnessPackageGroup::fromId(std::nullopt), std::nullopt);
    EXPECT_EQ(HarnessPackageGroup::values().size(), 12);
    EXPECT_EQ(HarnessPackageGroup::toString(HarnessPackageGroup::lawyer),
              "HarnessPackageGroup.lawyer");
}

TEST(CodeLabelsTest, LabelsOfCodesWithTheirFallbacks) {
    EXPECT_EQ(RecordProp::toName("diagnosisCode"), "编码");
    EXPECT_EQ(RecordProp::toName("inquiryRecord"), "问诊点评");
    EXPECT_EQ(RecordProp::toName("Diagnosis"), "Unknown");
    const QStringList order = RecordProp::orderList();
    EXPECT_EQ(order.size(), 34);
    EXPECT_EQ(order.first(), "诊断");
    EXPECT_EQ(order.last(), "评估反馈");

    struct FlowCase {
        int type, subType;
        const char* label;
    };
    for (const FlowCase& c :
         {FlowCase{1, 5, "控制器"}, FlowCase{7, 0, "问卷"}, FlowCase{39, 3, "文书生成"},
          FlowCase{39, 6, "工具"}, FlowCase{39, 12, "辅助问诊"}, FlowCase{39, 0, "工作流"},
          FlowCase{2, 0, "未知"}}) {
        EXPECT_EQ(FlowType::toName(c.type, c.subType), QString::fromUtf8(c.label)) << c.type;
    }
    EXPECT_EQ(ProductLine::toName(-1), "所有");
    EXPECT_EQ(ProductLine::toName(9), "家庭");
    EXPECT_EQ(ProductLine::toName(-2), "未知");
    EXPECT_EQ(ProductLine::toName(10), "未知");
    EXPECT_EQ(TaskStatus::toName(0), "已废弃");
    EXPECT_EQ(TaskStatus::toName(6), "审核中");
    EXPECT_EQ(TaskStatus::toName(7), "未知");
    EXPECT_EQ(CommonStatus::getOptions(), (QList<CommonStatus::Option>{{"停用", 0}, {"正常", 1}}));
}

TEST(AppColorsTest, StatusTagsAndBrandColours) {
    EXPECT_EQ(AppColors::mainColor().rgba(), 0xFF438AFFu);
    EXPECT_EQ(unDoneColor().alpha(), 200);
    EXPECT_EQ(UserStatus::toColor(5), QColor(0xFF, 0x98, 0x00, 102));
    EXPECT_EQ(UserStatus::toColor(3), QColor(0x9E, 0x9E, 0x9E, 102));
    EXPECT_EQ(UserStatus::toColor(1), QColor(0x9E, 0x9E, 0x9E, 26));
    EXPECT_EQ(UserStatus::toColor(99), UserStatus::toColor(1));
}

}  // namespace
