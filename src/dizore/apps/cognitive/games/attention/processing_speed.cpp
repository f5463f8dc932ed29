#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& processingSpeedEntry();

QWidget* buildProcessingSpeed(QWidget* parent) {
    return new CognitiveTestScreen(processingSpeedEntry(), parent);
}

const CognitiveGameEntry& processingSpeedEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("processing_speed"),
        .name = QStringLiteral("加工速度"),
        .description = QStringLiteral(
            "参照数字-符号对照表，尽快选出与当前数字匹配的符号。考验信息加工与反应速度。"),
        .dimension = models::CognitiveDimension::attention,
        .builder = &buildProcessingSpeed,
        .icon = QStringLiteral("bolt"),
        .count = 24,
    };
    return entry;
}

}  // namespace

void registerProcessingSpeed() { CognitiveGameRegistry::registerGame(processingSpeedEntry()); }

}  // namespace dizore
