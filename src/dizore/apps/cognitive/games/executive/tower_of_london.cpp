#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& towerOfLondonEntry();

QWidget* buildTowerOfLondon(QWidget* parent) {
    return new CognitiveTestScreen(towerOfLondonEntry(), parent);
}

const CognitiveGameEntry& towerOfLondonEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("tower_of_london"),
        .name = QStringLiteral("河内塔 / 计划"),
        .description = QStringLiteral("将圆盘从起始柱全部搬到目标柱，每次只能移动一个，大盘不可压小"
                                      "盘。考验规划与问题解决能力。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildTowerOfLondon,
        .icon = QStringLiteral("stairs"),
        .count = 3,
    };
    return entry;
}

}  // namespace

void registerTowerOfLondon() { CognitiveGameRegistry::registerGame(towerOfLondonEntry()); }

}  // namespace dizore
