#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& emotionalStroopEntry();

QWidget* buildEmotionalStroop(QWidget* parent) {
    return new CognitiveTestScreen(emotionalStroopEntry(), parent);
}

const CognitiveGameEntry& emotionalStroopEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("emotional_stroop"),
        .name = QStringLiteral("情绪 Stroop"),
        .description = QStringLiteral(
            "尽快选出情绪词或中性词的墨色，忽略词义。情绪词通常会减慢反应，考验情绪干扰抑制。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildEmotionalStroop,
        .icon = QStringLiteral("mood_bad"),
        .count = 24,
    };
    return entry;
}

}  // namespace

void registerEmotionalStroop() { CognitiveGameRegistry::registerGame(emotionalStroopEntry()); }

}  // namespace dizore
