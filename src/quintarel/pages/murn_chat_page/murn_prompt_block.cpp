#include "quintarel/pages/murn_chat_page/murn_prompt_block.h"

#include <QStringList>

#include "framework/constants/res_icons.h"
#include "models/murn/murn_profile.h"
#include "quintarel/models/extended_workspace.h"

namespace quintarel {

QString murnPromptBaseBlock(const models::MurnProfile& murn) {
    const QString domains =
        murn.domains.isEmpty() ? QStringLiteral("通用") : QStringList(murn.domains).join(u", ");
    const QStringList lines{
        QStringLiteral("## 🦞 当前助理工作区（MURN WORKSPACE）"),
        QString(),
        QStringLiteral("**助理**：") + framework::ResIcons::label(murn.icon) + u' ' + murn.name,
        QStringLiteral("**工作目录**：`workspace://`（映射到 murn://") + murn.dir +
            QStringLiteral("/workspace/）"),
        QString(),
        QStringLiteral("**重要提醒**："),
        QStringLiteral("1. ⚠️ 所有文件操作必须使用虚拟路径（如 "
                       "`workspace://notes/...`）"),
        QStringLiteral(
            "2. ⚠️ 使用 `glob` 搜索文件，`read_file` 读取，`write_file` 写入"),
        QStringLiteral("3. ⚠️ 禁止使用物理路径（如 `/Users/...`）"),
        QStringLiteral("4. ℹ️ 若 `workspace://` 为空，可使用："),
        QStringLiteral("   - `external://murn_memory/`"),
        QStringLiteral("   - `external://murn_knowledge/`"),
        QStringLiteral("   - `external://clients/`"),
        QString(),
        QStringLiteral("---"),
        QString(),
        QStringLiteral("## 上下文信息"),
        QStringLiteral("- Murn ID: ") + QString::number(murn.id),
        QStringLiteral("- 域：") + domains,
        QStringLiteral("- 工作区类型：个人助理专属工作区"),
    };
    return lines.join(u'\n') + u'\n';
}

QString clientWorkspacePromptSection(const ExtendedWorkspace& workspace) {
    QStringList lines{
        QStringLiteral("## 🏥 当前患者工作区"),
        QString(),
        QStringLiteral("**患者**：") + workspace.name,
        QStringLiteral("**工作区路径**：`ext_") + workspace.vfsAlias + QStringLiteral("://`"),
    };
    const QString description = workspace.description.value_or(QString());
    if (!description.isEmpty()) lines << QStringLiteral("**患者信息**：") + description;
    lines << QString()
          << QStringLiteral(
                 "> 患者目录为只读数据源，可通过 `glob`、`read_file` 等工具访问 HIS 数据。")
          << QStringLiteral("> 请将生成的文书（出院小结、转介信等）写入 `workspace://` 区域。");
    return lines.join(u'\n');
}

QString assembleMurnPrompt(const MurnPromptParts& parts) {
    QString text = parts.base;
    if (!parts.prefix.isEmpty()) text = parts.prefix + QStringLiteral("\n\n") + text;
    for (const QString* piece : {&parts.memory, &parts.skills, &parts.extendedWorkspaces}) {
        if (!piece->isEmpty()) text += QStringLiteral("\n\n") + *piece;
    }
    if (parts.clientSection) text += QStringLiteral("\n\n") + *parts.clientSection;
    return text;
}

}  // namespace quintarel
