#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& probabilisticLearningEntry();

QWidget* buildProbabilisticLearning(QWidget* parent) {
    return new CognitiveTestScreen(probabilisticLearningEntry(), parent);
}

const CognitiveGameEntry& probabilisticLearningEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("probabilistic_learning"),
        .name = QStringLiteral("概率反馈学习"),
        .description = QStringLiteral("从两个图形中选择，反馈带有概率（80%/"
                                      "20%）。通过试错找出更可能中奖的图形，考验反馈学习。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildProbabilisticLearning,
        .icon = QStringLiteral("casino"),
        .count = 30,
    };
    return entry;
}

}  // namespace

void registerProbabilisticLearning() {
    CognitiveGameRegistry::registerGame(probabilisticLearningEntry());
}

}  // namespace dizore
