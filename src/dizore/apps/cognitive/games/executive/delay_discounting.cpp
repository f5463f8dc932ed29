#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& delayDiscountingEntry();

QWidget* buildDelayDiscounting(QWidget* parent) {
    return new CognitiveTestScreen(delayDiscountingEntry(), parent);
}

const CognitiveGameEntry& delayDiscountingEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("delay_discounting"),
        .name = QStringLiteral("延迟折扣 / 延迟满足"),
        .description = QStringLiteral(
            "在「马上拿小奖」与「等待拿大奖」之间做出选择，测量你的延迟折扣与冲动倾向。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildDelayDiscounting,
        .icon = QStringLiteral("savings"),
        .count = 12,
    };
    return entry;
}

}  // namespace

void registerDelayDiscounting() { CognitiveGameRegistry::registerGame(delayDiscountingEntry()); }

}  // namespace dizore
