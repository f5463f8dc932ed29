#include "velmora/core/vfs/vfs_context_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/vfs/vfs_prompt_builder.h"

Q_LOGGING_CATEGORY(lcVfsManager, "velmora.vfs")

namespace velmora {

namespace {

const QString& promptIntroduction() {
    static const QString text = [] {
        const QStringList lines = {
            QStringLiteral("## 虚拟文件系统"),
            QString(),
            QStringLiteral("你正在一个虚拟文件系统 (VFS) 中工作。所有文件路径必须使用虚拟路径格式，"
                           "不要使用物理路径。"),
            QString(),
            QStringLiteral("### 虚拟路径格式"),
            QString(),
            QStringLiteral("| 格式 | 说明 | 示例 |"),
            QStringLiteral("|------|------|------|"),
            QStringLiteral(
                "| `workspace://` | 当前工作区根目录 | `workspace://artifacts/report.md` |"),
            QStringLiteral(
                "| `external://<id>/` | 外部目录 | `external://documents/reference.pdf` |"),
            QStringLiteral("| `temp://` | 临时文件目录 | `temp://cache.tmp` |"),
            QStringLiteral("| `skill://<name>/` | 技能资源目录（说明文件固定为 SKILL.md） | "
                           "`skill://clinical/SKILL.md` |"),
            QString(),
            QStringLiteral("### 重要规则"),
            QString(),
            QStringLiteral("1. **所有文件操作必须使用虚拟路径** - 不要使用 `/Users/...` 或 "
                           "`C:\\...` 等物理路径"),
            QStringLiteral("2. **输入目录只读** - `workspace://inbox/` 是只读的，不可写入"),
            QStringLiteral(
                "3. **输出写入 artifacts** - AI 生成的内容应写入 `workspace://artifacts/`"),
            QStringLiteral("4. **路径格式正确** - 确保路径格式为 `scheme://path/to/file.ext`"),
        };
        QString out;
        for (const QString& line : lines) out += line + u'\n';
        return out;
    }();
    return text;
}

}  // namespace

VFSContextManager::VFSContextManager() = default;
VFSContextManager::~VFSContextManager() = default;

bool VFSContextManager::isInitialized() const { return _context && _context->isInitialized(); }

QCoro::Task<std::shared_ptr<VFSContext>> VFSContextManager::initializeForSession(
    QString sessionId, QString workspacePath) {
    qCInfo(lcVfsManager).noquote() << "Initializing VFS for session: " + sessionId;
    qCInfo(lcVfsManager).noquote() << "Workspace path: " + workspacePath;
    qCInfo(lcVfsManager).noquote() << QStringLiteral("Product type: ProductType.general");
    if (!QFileInfo(workspacePath).isDir()) {
        if (!QDir().mkpath(workspacePath)) {
            throw FileSystemException(QStringLiteral("Cannot create directory"), workspacePath);
        }
        qCInfo(lcVfsManager).noquote() << "Created workspace directory: " + workspacePath;
    }
    auto context = std::make_shared<VFSContext>(sessionId, VFSPolicy::session(), workspacePath);
    _context = context;
    co_await context->initialize();
    _promptBuilder = std::make_unique<VFSPromptBuilder>(context);
    qCInfo(lcVfsManager).noquote() << "✅ VFS initialized for session: " + sessionId;
    co_return context;
}

QString VFSContextManager::getAIPromptExtension() const {
    if (!_promptBuilder) {
        qCWarning(lcVfsManager) << "Cannot generate AI prompt: VFS not initialized";
        return {};
    }
    return promptIntroduction() + u'\n' + _promptBuilder->buildWorkspaceDescription() + u'\n' +
           _promptBuilder->buildExternalDirectoriesDescription() + u'\n';
}

void VFSContextManager::dispose() {
    if (_context) _context->dispose();
    _context.reset();
    _promptBuilder.reset();
    qCInfo(lcVfsManager) << "VFS context disposed";
}

}  // namespace velmora
