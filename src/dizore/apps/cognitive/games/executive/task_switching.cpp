#include "dizore/apps/cognitive/base/cognitive_test_screen.h"
#include "dizore/apps/cognitive/games/cognitive_game_registrations.h"

namespace dizore {

namespace {

const CognitiveGameEntry& taskSwitchingEntry();

QWidget* buildTaskSwitching(QWidget* parent) {
    return new CognitiveTestScreen(taskSwitchingEntry(), parent);
}

const CognitiveGameEntry& taskSwitchingEntry() {
    static const CognitiveGameEntry entry{
        .id = QStringLiteral("task_switching"),
        .name = QStringLiteral("任务切换"),
        .description = QStringLiteral(
            "按颜色提示的规则判断数字：蓝=大小，绿=奇偶。规则会随机切换，考验认知灵活性。"),
        .dimension = models::CognitiveDimension::executive,
        .builder = &buildTaskSwitching,
        .icon = QStringLiteral("swap_horiz"),
        .count = 28,
    };
    return entry;
}

}  // namespace

void registerTaskSwitching() { CognitiveGameRegistry::registerGame(taskSwitchingEntry()); }

}  // namespace dizore
