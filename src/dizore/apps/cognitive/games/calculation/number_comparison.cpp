#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& numberComparisonEntry();

QWidget* buildNumberComparison(QWidget* parent) {
    return new CognitiveTestScreen(numberComparisonEntry(), parent);
}

const CognitiveGameEntry& numberComparisonEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("number_comparison"),
        .name = QStringLiteral("数的大小比较"),
        .description =
            QStringLiteral("两个数字同时出现，快速点击较大的那个。考验你的数字处理和计算能力。"),
        .dimension = models::CognitiveDimension::calculation,
        .builder = &buildNumberComparison,
        .icon = QStringLiteral("compare_arrows"),
        .count = 24,
    };
    return entry;
}

}  // namespace

void registerNumberComparison() { CognitiveGameRegistry::registerGame(numberComparisonEntry()); }

}  // namespace dizore
