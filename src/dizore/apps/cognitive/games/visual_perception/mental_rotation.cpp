#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& mentalRotationEntry();

QWidget* buildMentalRotation(QWidget* parent) {
    return new CognitiveTestScreen(mentalRotationEntry(), parent);
}

const CognitiveGameEntry& mentalRotationEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("mental_rotation"),
        .name = QStringLiteral("心理旋转"),
        .description =
            QStringLiteral("判断旋转后的图形是否与参考图形匹配。考验你的空间想象和视知觉能力。"),
        .dimension = models::CognitiveDimension::visualPerception,
        .builder = &buildMentalRotation,
        .icon = QStringLiteral("rotate_right"),
        .count = 16,
    };
    return entry;
}

}  // namespace

void registerMentalRotation() { CognitiveGameRegistry::registerGame(mentalRotationEntry()); }

}  // namespace dizore
