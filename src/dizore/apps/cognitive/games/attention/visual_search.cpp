#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& visualSearchEntry();

QWidget* buildVisualSearch(QWidget* parent) {
    return new CognitiveTestScreen(visualSearchEntry(), parent);
}

const CognitiveGameEntry& visualSearchEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("visual_search"),
        .name = QStringLiteral("视觉搜索"),
        .description = QStringLiteral(
            "在一组相似图形中快速找到唯一不同的目标。考验选择性注意与视觉搜索效率。"),
        .dimension = models::CognitiveDimension::attention,
        .builder = &buildVisualSearch,
        .icon = QStringLiteral("travel_explore"),
        .count = 18,
    };
    return entry;
}

}  // namespace

void registerVisualSearch() { CognitiveGameRegistry::registerGame(visualSearchEntry()); }

}  // namespace dizore
