#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& flankerEntry();

QWidget* buildFlanker(QWidget* parent) { return new CognitiveTestScreen(flankerEntry(), parent); }

const CognitiveGameEntry& flankerEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("flanker"),
        .name = QStringLiteral("Flanker 干扰抑制"),
        .description = QStringLiteral(
            "只关注中间箭头的方向，忽略两侧干扰箭头，快速选择方向。考验干扰抑制能力。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildFlanker,
        .icon = QStringLiteral("compare_arrows"),
        .count = 24,
    };
    return entry;
}

}  // namespace

void registerFlanker() { CognitiveGameRegistry::registerGame(flankerEntry()); }

}  // namespace dizore
