#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& categorySortingEntry();

QWidget* buildCategorySorting(QWidget* parent) {
    return new CognitiveTestScreen(categorySortingEntry(), parent);
}

const CognitiveGameEntry& categorySortingEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("category_sorting"),
        .name = QStringLiteral("类别归类"),
        .description =
            QStringLiteral("将显示的物品归入正确的类别。考验你的抽象归类和逻辑思维能力。"),
        .dimension = models::CognitiveDimension::abstraction,
        .builder = &buildCategorySorting,
        .icon = QStringLiteral("category"),
        .count = 20,
    };
    return entry;
}

}  // namespace

void registerCategorySorting() { CognitiveGameRegistry::registerGame(categorySortingEntry()); }

}  // namespace dizore
