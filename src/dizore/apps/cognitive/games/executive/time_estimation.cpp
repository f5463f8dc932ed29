#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& timeEstimationEntry();

QWidget* buildTimeEstimation(QWidget* parent) {
    return new CognitiveTestScreen(timeEstimationEntry(), parent);
}

const CognitiveGameEntry& timeEstimationEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("time_estimation"),
        .name = QStringLiteral("时间估计与再现"),
        .description = QStringLiteral(
            "观看一段刺激的持续时间后，按住按钮复现相同时长。考验时间知觉与计时能力。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildTimeEstimation,
        .icon = QStringLiteral("timer"),
        .count = 12,
    };
    return entry;
}

}  // namespace

void registerTimeEstimation() { CognitiveGameRegistry::registerGame(timeEstimationEntry()); }

}  // namespace dizore
