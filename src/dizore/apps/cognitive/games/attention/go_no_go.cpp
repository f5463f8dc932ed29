#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& goNoGoEntry();

QWidget* buildGoNoGo(QWidget* parent) { return new CognitiveTestScreen(goNoGoEntry(), parent); }

const CognitiveGameEntry& goNoGoEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("go_no_go"),
        .name = QStringLiteral("Go/No-Go 反应抑制评估"),
        .description = QStringLiteral("绿色图形快速反应，红色图形保持抑制，评估冲动与反应控制"),
        .dimension = models::CognitiveDimension::attention,
        .builder = &buildGoNoGo,
        .icon = QStringLiteral("pan_tool_alt"),
        .count = 160,
    };
    return entry;
}

}  // namespace

void registerGoNoGo() { CognitiveGameRegistry::registerGame(goNoGoEntry()); }

}  // namespace dizore
