#include "velmora/widgets/input/widgets/composer_types.h"

namespace velmora {

const QList<SlashCmd>& builtinSlashCommands() {
    static const QList<SlashCmd> commands{
        {QStringLiteral("clear"), QStringLiteral("清空当前对话")},
        {QStringLiteral("save"), QStringLiteral("保存对话到会话")},
        {QStringLiteral("fork"), QStringLiteral("分支当前对话")},
        {QStringLiteral("compact"), QStringLiteral("压缩上下文")},
        {QStringLiteral("plan"), QStringLiteral("切换到规划模式")},
    };
    return commands;
}

}  // namespace velmora
