#include "quintarel/widgets/hub/hub_category_style.h"

#include <gtest/gtest.h>

#include <QImage>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "quintarel/widgets/hub/market_skill_card.h"

namespace quintarel {
namespace {

constexpr QRgb kMain = 0;  // the app's main colour

QRgb rgbOf(QRgb expected) {
    return expected == kMain ? framework::AppColors::mainColor().rgba() : expected;
}

bool inked(const HubStyle& style) {
    const QImage glyph = framework::kitIconPixmap(style.icon, style.color, 24).toImage();
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) > 0) return true;
    return false;
}

struct StyleCase {
    const char* value;
    const char* icon;
    QRgb color;
};

TEST(HubCategoryStyleTest, CategoriesAndGroupsMapToTheirTileInEitherLanguageAndAnyCase) {
    for (const StyleCase& c :
         {StyleCase{"psychiatry", "psychology", 0xFF009688},
          StyleCase{"精神", "psychology", 0xFF009688},
          StyleCase{"Consult", "chat_bubble_outline", 0xFF2196F3},
          StyleCase{"教学", "school", 0xFF4CAF50}, StyleCase{"Research", "science", 0xFF2196F3},
          StyleCase{"RESEARCH", "science", 0xFF2196F3},
          StyleCase{"风湿免疫", "medical_services", 0xFF9C27B0},
          StyleCase{"visitor", "person", kMain}, StyleCase{"IMS", "merge_type", 0xFF3F51B5},
          StyleCase{"data", "extension", 0xFF9E9E9E}, StyleCase{"", "extension", 0xFF9E9E9E}}) {
        SCOPED_TRACE(c.value);
        const HubStyle style = hubCategoryStyle(QString::fromUtf8(c.value));
        EXPECT_EQ(style.icon, c.icon);
        EXPECT_EQ(style.color.rgba(), rgbOf(c.color));
        EXPECT_TRUE(inked(style)) << style.icon.toStdString();
    }
    for (const auto& [group, icon, color] : {std::tuple<std::optional<QString>, const char*, QRgb>{
                                                 std::nullopt, "extension", 0xFF9E9E9E},
                                             {QString(), "extension", 0xFF9E9E9E},
                                             {QString("abc"), "power", 0xFF607D8B},
                                             {QString("Psychiatry"), "psychology", 0xFF009688}}) {
        const HubStyle style = _pluginGroupStyle(group);
        EXPECT_EQ(style.icon, icon) << group.value_or("none").toStdString();
        EXPECT_EQ(style.color.rgba(), color);
        EXPECT_TRUE(inked(style)) << style.icon.toStdString();
    }
    for (const auto& [group, icon, color] : {std::tuple<std::optional<QString>, const char*, QRgb>{
                                                 std::nullopt, "smart_toy", 0xFF9E9E9E},
                                             {QString("临床"), "hospital", 0xFF009688},
                                             {QString("LLM"), "auto_awesome", 0xFF3F51B5},
                                             {QString("tools"), "build", kMain},
                                             {QString("通用"), "grid_view", kMain},
                                             {QString("other"), "smart_toy", 0xFF607D8B}}) {
        const HubStyle style = installedPluginGroupStyle(group);
        EXPECT_EQ(style.icon, icon) << group.value_or("none").toStdString();
        EXPECT_EQ(style.color.rgba(), rgbOf(color));
    }
}

TEST(HubCategoryStyleTest, LabelsTakeTheGroupByExactIdElseTheFallback) {
    EXPECT_EQ(hubCategoryChipLabel("psychiatry"), "精神心理");
    EXPECT_EQ(hubCategoryChipLabel("ims"), "整合心理");
    EXPECT_EQ(hubCategoryChipLabel("DATA"), "数据");
    EXPECT_EQ(hubCategoryChipLabel("Tools"), "工具");
    EXPECT_EQ(hubCategoryChipLabel("ai"), "AI");
    EXPECT_EQ(hubCategoryChipLabel("general"), "通用");
    EXPECT_EQ(_groupLabel(QString("research")), "科研论文");
    EXPECT_EQ(_groupLabel(QString("Research")), "通用");
    EXPECT_EQ(_groupLabel(std::nullopt), "通用");
    EXPECT_EQ(_groupLabel(QString("abc")), "通用");
}

TEST(HubCategoryStyleTest, BadgesCountsAndSources) {
    EXPECT_EQ(cardBadgeStyle("official").color.rgba(), 0xFF2EA86A);
    EXPECT_EQ(detailBadgeStyle("official").color.rgba(), 0xFF2196F3);
    EXPECT_EQ(cardBadgeStyle("official").label, "官方");
    EXPECT_EQ(cardBadgeStyle("org_verified").label, "机构");
    EXPECT_EQ(detailBadgeStyle("org_verified").color.rgba(), 0xFF438AFF);
    EXPECT_EQ(cardBadgeStyle("x").label, "认证");
    EXPECT_EQ(detailBadgeStyle("x").color.rgba(), 0xFF4CAF50);
    for (const auto& [count, text] : {std::pair<qint64, const char*>{0, "0"},
                                      {999, "999"},
                                      {1000, "1.0k"},
                                      {1500, "1.5k"},
                                      {9999, "10.0k"},
                                      {10000, "1.0w"},
                                      {123456, "12.3w"}})
        EXPECT_EQ(MarketSkillCard::_formatCount(count), text) << count;
    EXPECT_EQ(skillSourceStyle(SkillSource::market).label, "市场");
    EXPECT_EQ(skillSourceStyle(SkillSource::user).label, "自建");
    EXPECT_EQ(skillSourceStyle(SkillSource::autoLearned).label, "AI积累");
    EXPECT_EQ(skillSourceStyle(SkillSource::agent).color.rgba(), 0xFF9C27B0);
    EXPECT_EQ(skillSourceStyle(SkillSource::unknown).label, "未知");
}

}  // namespace
}  // namespace quintarel
