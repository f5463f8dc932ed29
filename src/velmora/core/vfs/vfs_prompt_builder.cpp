#include "velmora/core/vfs/vfs_prompt_builder.h"

#include <QStringList>

#include "velmora/core/vfs/vfs_context.h"

namespace velmora {

namespace {

QString lines(const QStringList& list) {
    QString out;
    for (const QString& line : list) out += line + u'\n';
    return out;
}

}  // namespace

QString VFSPromptBuilder::buildWorkspaceDescription() const {
    return lines({
        QStringLiteral("### 工作区结构"),
        QString(),
        QStringLiteral("工作区根路径: `workspace://`"),
        QString(),
        QStringLiteral("#### 预留目录"),
        QString(),
        QStringLiteral("| 虚拟路径 | 权限 | 用途 |"),
        QStringLiteral("|----------|------|------|"),
        QStringLiteral(
            "| `workspace://inbox/` | 只读 | 外部同步或用户上传的输入资料，包含患者档案、"
            "检查报告、历史记录等 |"),
        QStringLiteral("| `workspace://artifacts/` | 读写 | AI 生成的输出文件，包括分析报告、摘要、"
                       "建议等 |"),
        QStringLiteral("| `workspace://config/` | 读写 | 配置文件目录，存储用户偏好和系统设置 |"),
        QStringLiteral("| `workspace://cache/` | 读写 | 临时缓存目录，用于存储临时文件 |"),
        QString(),
    });
}

QString VFSPromptBuilder::buildExternalDirectoriesDescription() const {
    const QList<ExternalDirectory> dirs = _context->getExternalDirs();
    if (dirs.isEmpty()) return {};
    QStringList out = {QStringLiteral("#### 外部目录"), QString(),
                       QStringLiteral("以下是用户授权访问的外部目录："), QString()};
    for (const ExternalDirectory& dir : dirs) {
        out.append(QStringLiteral("- `external://") + dir.id + QStringLiteral("/` (") +
                   (dir.readOnly ? QStringLiteral("只读") : QStringLiteral("读写")) +
                   QStringLiteral(") - ") + dir.description);
    }
    out.append(QString());
    return lines(out);
}

}  // namespace velmora
