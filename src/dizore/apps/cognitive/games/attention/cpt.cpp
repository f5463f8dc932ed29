#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& cptEntry();

QWidget* buildCpt(QWidget* parent) { return new CognitiveTestScreen(cptEntry(), parent); }

const CognitiveGameEntry& cptEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("cpt"),
        .name = QStringLiteral("CPT 持续性注意评估"),
        .description = QStringLiteral("视听混合数字任务，评估持续注意、警觉维持和注意波动"),
        .dimension = models::CognitiveDimension::attention,
        .builder = &buildCpt,
        .icon = QStringLiteral("center_focus_strong"),
        .count = 500,
    };
    return entry;
}

}  // namespace

void registerCpt() { CognitiveGameRegistry::registerGame(cptEntry()); }

}  // namespace dizore
