#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& corsiBlockEntry();

QWidget* buildCorsiBlock(QWidget* parent) {
    return new CognitiveTestScreen(corsiBlockEntry(), parent);
}

const CognitiveGameEntry& corsiBlockEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("corsi_block"),
        .name = QStringLiteral("Corsi 方块广度"),
        .description = QStringLiteral(
            "观察方块依次亮起的顺序，再按相同顺序点击复现。考验视觉空间短时记忆广度。"),
        .dimension = models::CognitiveDimension::memory,
        .builder = &buildCorsiBlock,
        .icon = QStringLiteral("grid_on"),
        .count = 5,
    };
    return entry;
}

}  // namespace

void registerCorsiBlock() { CognitiveGameRegistry::registerGame(corsiBlockEntry()); }

}  // namespace dizore
