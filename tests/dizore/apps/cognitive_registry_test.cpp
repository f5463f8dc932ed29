#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "dizore/apps/cognitive/base/cognitive_game_registry.h"
#include "dizore/apps/cognitive/base/cognitive_registry_bootstrap.h"
#include "support/print_to.h"

namespace {

using dizore::CognitiveGameEntry;
using dizore::CognitiveGameRegistry;
using models::CognitiveDimension;

TEST(CognitiveRegistryTest, BootstrapRegistersTheTwentyTestsOnceInOrder) {
    dizore::bootstrapCognitiveRegistry();
    const QList<CognitiveGameEntry> first = CognitiveGameRegistry::entries();
    QStringList ids;
    for (const CognitiveGameEntry& entry : first) ids << entry.id;
    EXPECT_EQ(ids, (QStringList{"stroop_test",
                                "stop_signal",
                                "flanker",
                                "task_switching",
                                "tower_of_london",
                                "time_estimation",
                                "delay_discounting",
                                "probabilistic_learning",
                                "emotional_stroop",
                                "n_back_visual",
                                "n_back_working_memory",
                                "corsi_block",
                                "go_no_go",
                                "cpt",
                                "sart",
                                "visual_search",
                                "processing_speed",
                                "mental_rotation",
                                "category_sorting",
                                "number_comparison"}));
    dizore::bootstrapCognitiveRegistry();
    EXPECT_EQ(CognitiveGameRegistry::entries(), first);

    const CognitiveGameEntry flanker = *CognitiveGameRegistry::entry(QStringLiteral("flanker"));
    const CognitiveGameEntry numbers =
        *CognitiveGameRegistry::entry(QStringLiteral("number_comparison"));
    EXPECT_EQ(flanker.icon, numbers.icon) << "both use compare_arrows";
    EXPECT_EQ(numbers.dimension, CognitiveDimension::calculation);
    EXPECT_EQ(numbers.count, 24);
    const CognitiveGameEntry cpt = *CognitiveGameRegistry::entry(QStringLiteral("cpt"));
    EXPECT_EQ(cpt.name, QStringLiteral("CPT 持续性注意评估"));
    EXPECT_EQ(cpt.dimension, CognitiveDimension::attention);
    EXPECT_EQ(cpt.count, 500);
    EXPECT_EQ(CognitiveGameRegistry::entry(QStringLiteral("mental_rotation"))->dimension,
              CognitiveDimension::visualPerception);
    EXPECT_FALSE(CognitiveGameRegistry::entry(QStringLiteral("unknown")));

    for (const CognitiveGameEntry& entry : first) {
        ASSERT_TRUE(entry.builder) << entry.id.toStdString();
        std::unique_ptr<QWidget> screen(entry.builder(nullptr));
        const auto* name = screen->findChild<QLabel*>(QStringLiteral("cognitiveTestName"));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), entry.name);
    }
}

TEST(CognitiveRegistryTest, RegisteringAPresentIdReplacesItInPlace) {
    dizore::bootstrapCognitiveRegistry();
    const CognitiveGameEntry original = *CognitiveGameRegistry::entry(QStringLiteral("sart"));
    CognitiveGameEntry changed = original;
    changed.count = 99;
    CognitiveGameRegistry::registerGame(changed);
    EXPECT_EQ(CognitiveGameRegistry::size(), 20);
    EXPECT_EQ(CognitiveGameRegistry::entries().at(14).count, 99);
    CognitiveGameRegistry::registerGame(original);
    EXPECT_EQ(CognitiveGameRegistry::entries().at(14), original);
}

}  // namespace
