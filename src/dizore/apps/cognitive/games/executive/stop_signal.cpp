#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& stopSignalEntry();

QWidget* buildStopSignal(QWidget* parent) {
    return new CognitiveTestScreen(stopSignalEntry(), parent);
}

const CognitiveGameEntry& stopSignalEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("stop_signal"),
        .name = QStringLiteral("Stop-signal 停止信号"),
        .description = QStringLiteral(
            "看到箭头立即按方向键；若箭头变红「停」，则必须抑制反应不点击。考验行动抑制能力。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildStopSignal,
        .icon = QStringLiteral("do_not_disturb_on"),
        .count = 36,
    };
    return entry;
}

}  // namespace

void registerStopSignal() { CognitiveGameRegistry::registerGame(stopSignalEntry()); }

}  // namespace dizore
