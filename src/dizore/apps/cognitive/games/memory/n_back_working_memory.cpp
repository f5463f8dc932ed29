#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& nBackWorkingMemoryEntry();

QWidget* buildNBackWorkingMemory(QWidget* parent) {
    return new CognitiveTestScreen(nBackWorkingMemoryEntry(), parent);
}

const CognitiveGameEntry& nBackWorkingMemoryEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("n_back_working_memory"),
        .name = QStringLiteral("N-back 工作记忆评估"),
        .description = QStringLiteral("数字版 0/1/2-back，完整评估工作记忆更新能力"),
        .dimension = models::CognitiveDimension::memory,
        .builder = &buildNBackWorkingMemory,
        .icon = QStringLiteral("memory"),
        .count = 180,
    };
    return entry;
}

}  // namespace

void registerNBackWorkingMemory() {
    CognitiveGameRegistry::registerGame(nBackWorkingMemoryEntry());
}

}  // namespace dizore
