#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& stroopTestEntry();

QWidget* buildStroopTest(QWidget* parent) {
    return new CognitiveTestScreen(stroopTestEntry(), parent);
}

const CognitiveGameEntry& stroopTestEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("stroop_test"),
        .name = QStringLiteral("Stroop 色词干扰"),
        .description = QStringLiteral("颜色词的墨色与词义不同时，点击墨色对应的按钮"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildStroopTest,
        .icon = QStringLiteral("palette"),
        .count = 20,
    };
    return entry;
}

}  // namespace

void registerStroopTest() { CognitiveGameRegistry::registerGame(stroopTestEntry()); }

}  // namespace dizore
