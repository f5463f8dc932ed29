#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& nBackVisualEntry();

QWidget* buildNBackVisual(QWidget* parent) {
    return new CognitiveTestScreen(nBackVisualEntry(), parent);
}

const CognitiveGameEntry& nBackVisualEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("n_back_visual"),
        .name = QStringLiteral("N-Back 视觉记忆"),
        .description = QStringLiteral("判断当前图形是否与 N 步前相同"),
        .dimension = models::CognitiveDimension::memory,
        .builder = &buildNBackVisual,
        .icon = QStringLiteral("grid_view"),
        .count = 30,
    };
    return entry;
}

}  // namespace

void registerNBackVisual() { CognitiveGameRegistry::registerGame(nBackVisualEntry()); }

}  // namespace dizore
