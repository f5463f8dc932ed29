#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "framework/platform/elided_label.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/install_button.h"
#include "quintarel/widgets/hub/market_skill_card.h"
#include "quintarel/widgets/hub/plugin_card.h"
#include "quintarel/widgets/hub/skill_source_badge.h"

namespace quintarel {
namespace {

QStringList shownTexts(const QWidget& card) {
    QStringList texts;
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&card) || label->text().isEmpty()) continue;
        const auto* elided = qobject_cast<const framework::ElidedLabel*>(label);
        texts.append(elided ? elided->fullText() : label->text());
    }
    return texts;
}

MarketSkillItem skill() {
    MarketSkillItem item;
    item.id = "s1";
    item.name = "depression-screen";
    item.displayName = "<b>抑郁筛查</b>";
    item.description = "PHQ-9 流程";
    item.category = "DATA";
    item.installCount = 1500;
    return item;
}

TEST(HubCardsTest, SkillCardShowsItsFieldsAsPlainTextAndOnlyTheLinesItHas) {
    struct Case {
        std::optional<QString> suitableFor;
        std::optional<QString> exampleUsage;
        std::optional<QString> badgeType;
        QStringList present;
        QStringList absent;
    };
    for (const Case& c :
         {Case{"门诊医生", std::nullopt, std::nullopt, {"适合：门诊医生"}, {"例：", "官方"}},
          Case{std::nullopt, "帮我筛查", "official", {"例：帮我筛查", "官方"}, {"适合："}},
          Case{std::nullopt, std::nullopt, "org_verified", {"机构"}, {"适合：", "例："}}}) {
        MarketSkillItem item = skill();
        item.suitableFor = c.suitableFor;
        item.exampleUsage = c.exampleUsage;
        item.badgeType = c.badgeType;
        MarketSkillCard card(item, false, {});
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        EXPECT_EQ(card.size(), QSize(280, 140));
        const QStringList texts = shownTexts(card);
        for (const QString& text :
             {QString("<b>抑郁筛查</b>"), QString("PHQ-9 流程"), QString("数据"), QString("1.5k")})
            EXPECT_TRUE(texts.contains(text))
                << text.toStdString() << " in " << texts.join('|').toStdString();
        for (const QString& text : c.present)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(texts.join('|').contains(text)) << text.toStdString();
        for (const QLabel* label : card.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
        }
    }
}

TEST(HubCardsTest, TapsRunWithTheItemTheRecycledCardShowsNow) {
    QStringList taps;
    QStringList installs;
    HubCardActions<MarketSkillItem> actions{
        .onTap = [&](const MarketSkillItem& i) { taps.append(i.id); },
        .onInstall = [&](const MarketSkillItem& i) { installs.append(i.id); },
        .onUninstall = [&](const MarketSkillItem& i) { installs.append("-" + i.id); }};
    MarketSkillCard card(skill(), true, actions);
    card.resize(500, 140);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    MarketSkillItem other = skill();
    other.id = "s2";
    other.installState = InstallState::installed;
    card.setItem(other);
    QTest::mouseClick(card.installButton(), Qt::LeftButton);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(20, 120));
    card.setFocus();
    QTest::keyClick(&card, Qt::Key_Return);
    EXPECT_EQ(installs, QStringList{"-s2"});
    EXPECT_EQ(taps, (QStringList{"s2", "s2"}));
}

TEST(HubCardsTest, PluginCardTileChipAndSize) {
    struct Case {
        std::optional<QString> icon;
        std::optional<QString> group;
        std::optional<qint64> size;
        QString tileIcon;
        QRgb tileColor;
        QString chip;
        QString sizeLabel;
    };
    for (const Case& c :
         {Case{std::nullopt, QString(), std::nullopt, "extension", 0xFF9E9E9E, "通用", "-"},
          Case{std::nullopt, QString("abc"), 512, "power", 0xFF607D8B, "通用", "512B"},
          Case{std::nullopt, QString("psychiatry"), 1536, "psychology", 0xFF009688, "精神心理",
               "1.5KB"},
          Case{QString("psychology"), QString("psychiatry"), 2097152, hubResIconName("psychology"),
               0xFF2196F3, "精神心理", "2.0MB"},
          Case{QString("no-such-icon"), std::nullopt, 0, "smart_toy_outlined", 0xFF2196F3, "通用",
               "-"}}) {
        HubPluginItem item;
        item.pluginId = "web-search_tool";
        item.pluginIcon = c.icon;
        item.groupId = c.group;
        item.sizeBytes = c.size;
        PluginCard card(item, false, {});
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        const HubStyle tile = PluginCard::tileStyle(item);
        EXPECT_EQ(tile.icon, c.tileIcon);
        EXPECT_EQ(tile.color.rgba(), c.tileColor);
        const QStringList texts = shownTexts(card);
        EXPECT_TRUE(texts.contains("Web Search Tool")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(c.chip)) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(c.sizeLabel)) << texts.join('|').toStdString();
        EXPECT_EQ(card.size(), QSize(280, 150));
    }
    EXPECT_NE(hubResIconName("psychology"), "smart_toy");
}

// A double click on a card's "+ 安装" whose install has finished, still runs or has failed by
// the second press: one install, no removal asked, and the card's detail does not open.
template <typename Card, typename Item>
void doubleClickInstall(const Item& item, InstallState afterInstall) {
    int taps = 0;
    int installs = 0;
    int uninstalls = 0;
    Card* self = nullptr;
    HubCardActions<Item> actions{.onTap = [&](const Item&) { ++taps; },
                                 .onInstall =
                                     [&](const Item& i) {
                                         ++installs;
                                         self->setItem(i.copyWithState(afterInstall));
                                     },
                                 .onUninstall = [&](const Item&) { ++uninstalls; }};
    Card card(item, false, actions);
    self = &card;
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    InstallButton* button = card.installButton();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseDClick(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(installs, 1) << int(afterInstall);
    EXPECT_EQ(uninstalls, 0) << int(afterInstall);
    EXPECT_EQ(taps, 0) << int(afterInstall);
}

TEST(HubCardsTest, ADoubleClickOnInstallInstallsOnceAndOpensNothing) {
    HubPluginItem plugin;
    plugin.pluginId = "agent-planner";
    for (InstallState after :
         {InstallState::installed, InstallState::installing, InstallState::error}) {
        doubleClickInstall<PluginCard>(plugin, after);
        doubleClickInstall<MarketSkillCard>(skill(), after);
    }
}

TEST(HubCardsTest, SourceBadgeNamesTheSource) {
    SkillSourceBadge badge(SkillSource::autoLearned, true);
    EXPECT_EQ(badge.text(), "AI积累");
    badge.setSource(SkillSource::market);
    EXPECT_EQ(badge.text(), "市场");
    EXPECT_EQ(badge.property("pillColor").value<QColor>().rgba(), 0xFF2196F3);
}

}  // namespace
}  // namespace quintarel
