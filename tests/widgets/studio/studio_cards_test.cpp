#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPushButton>
#include <numbers>

#include "framework/platform/elided_label.h"
#include "framework/widgets/text_avatar.h"
#include "support/print_to.h"
#include "widgets/studio/dataset_card.h"
#include "widgets/studio/studio_agent_card.h"
#include "widgets/studio/studio_scene_type.h"
#include "widgets/studio/template_card.h"

namespace {

TEST(StudioCardsTest, SceneTypesGiveBandColoursAndUnknownTypesGrey) {
    const QColor grey(0x9E, 0x9E, 0x9E);
    for (const auto& [type, rgb] : {std::pair<qint64, QColor>{1, QColor(0xFF, 0xC1, 0x07)},
                                    {11, QColor(0xE0, 0x40, 0xFB)},
                                    {0, grey},
                                    {12, grey}}) {
        EXPECT_EQ(widgets::StudioSceneType::color(type), rgb) << type;
        EXPECT_EQ(widgets::StudioSceneType::rightColor(type).alpha(), 150);
        EXPECT_EQ(widgets::StudioSceneType::leftColor(type).alpha(), 100);
    }
    models::StudioTemplate amber;
    amber.name = QStringLiteral("预问诊模板");
    amber.type = 1;
    amber.key = QStringLiteral("tmp-mdt-expert");
    int taps = 0;
    widgets::TemplateCard card(amber, [&] { ++taps; });
    EXPECT_EQ(card.gradient().front(), widgets::StudioSceneType::leftColor(1));
    EXPECT_EQ(card.label(), QStringLiteral("数字专家"));
    card.button()->click();
    EXPECT_EQ(taps, 1);
}

TEST(StudioCardsTest, KeysReadTheirDisplayNamesExactly) {
    for (const auto& [key, name] : {std::pair{"tmp-expert", "数字专家"},
                                    {"tmp-mdt-expert", "数字专家"},
                                    {"consult-report", "咨询报告"},
                                    {"TMP-EXPERT", "无"},
                                    {"", "无"}}) {
        EXPECT_EQ(widgets::jsonKeyName(QString::fromUtf8(key)), QString::fromUtf8(name)) << key;
    }
}

TEST(StudioCardsTest, DatasetAndAgentCardsShowTheirKindAndButton) {
    models::StudioDataset dataset;
    dataset.name = QStringLiteral("一个非常非常长的知识库名字，长到一行放不下也要省略");
    dataset.code = QStringLiteral("kb_long");
    dataset.type = 14;
    int taps = 0;
    widgets::DatasetCard card(
        dataset, [&] { ++taps; }, QStringLiteral("移除"));
    card.resize(300, 120);
    EXPECT_EQ(card.label(), QStringLiteral("未知"));
    EXPECT_EQ(card.button()->text(), QStringLiteral("移除"));
    card.button()->click();
    EXPECT_EQ(taps, 1);
    auto* name = card.findChild<framework::ElidedLabel*>(QStringLiteral("studioCardName"));
    ASSERT_NE(name, nullptr);

    models::StudioAgent agent;
    agent.name = QStringLiteral("辅助问诊助手");
    agent.type = 4;
    widgets::StudioAgentCard agentCard(agent, {});
    EXPECT_EQ(agentCard.label(), QStringLiteral("辅助问诊"));
    EXPECT_EQ(agentCard.button()->text(), QStringLiteral("详情"));
}

// A template's name is often a long Chinese text, which the avatar shows whole: drawn smaller,
// or cut to its leading characters, it stays inside the circle.
TEST(StudioCardsTest, TheTemplateAvatarsTextStaysInsideItsCircle) {
    const double room = 48 - 2 * (48 / (2 * std::numbers::pi));
    struct Case {
        const char* name;
        QString drawn;  // empty: the whole displayed text
    };
    const Case cases[] = {{"张三", {}},
                          {"Alice", {}},
                          {"预问诊模板", QStringLiteral("预问诊")},
                          {"情绪与睡眠联合评估模板", QStringLiteral("情绪与")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        models::StudioTemplate t;
        t.name = QString::fromUtf8(c.name);
        t.type = 1;
        widgets::TemplateCard card(t, [] {});
        const auto* avatar = card.findChild<framework::TextAvatar*>();
        ASSERT_NE(avatar, nullptr);
        const auto fitted = avatar->fitted();
        EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text), room);
        EXPECT_GE(fitted.font.pixelSize(), 10);
        EXPECT_EQ(fitted.text, c.drawn.isEmpty() ? avatar->displayedText() : c.drawn);
    }
}

}  // namespace
