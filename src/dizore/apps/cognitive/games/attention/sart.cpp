#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& sartEntry();

QWidget* buildSart(QWidget* parent) { return new CognitiveTestScreen(sartEntry(), parent); }

const CognitiveGameEntry& sartEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("sart"),
        .name = QStringLiteral("SART 持续注意反应"),
        .description = QStringLiteral(
            "看到数字就点击，唯独看到「3」时不要点击。考验持续注意下的反应抑制能力。"),
        .dimension = models::CognitiveDimension::attention,
        .builder = &buildSart,
        .icon = QStringLiteral("touch_app"),
        .count = 45,
    };
    return entry;
}

}  // namespace

void registerSart() { CognitiveGameRegistry::registerGame(sartEntry()); }

}  // namespace dizore
