#include "quintarel/tools/memory_tool.h"

#include <QStringList>
#include <memory>

#include "framework/platform/service_locator.h"
#include "quintarel/core/learning/memory_security_scanner.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/tools/personal_tool_answers.h"
#include "velmora/core/murn/nudge_engine.h"

namespace quintarel {

namespace json = framework::json;
using velmora::ToolExecutionResult;
using velmora::ToolMetadata;

namespace {

const QString kEntrySeparator = QStringLiteral("\n\n---\n\n");

ToolExecutionResult notWrittenAnswer(const MemoryWriteResult& result) {
    const QString reason = result.reason.value_or(QStringLiteral("当前未加载 Murn 工作区"));
    return plainAnswer(QStringLiteral("记忆未写入"), QStringLiteral("记忆未写入：") + reason,
                       Json{{"error", "write_failed"}});
}

struct MemoryTarget {
    QString label;
    qsizetype capacity;
    bool user;
};

MemoryTarget memoryTargetOf(const QString& target) {
    if (target == QLatin1String("user"))
        return {QStringLiteral("USER.md"), MemoryTool::kUserCapacity, true};
    return {QStringLiteral("MEMORY.md"), MemoryTool::kMemoryCapacity, false};
}

const QStringList& memoryActions() {
    static const QStringList names = {QStringLiteral("read"), QStringLiteral("add"),
                                      QStringLiteral("replace"), QStringLiteral("remove")};
    return names;
}

}  // namespace

QString MemoryTool::id() const { return QStringLiteral("memory"); }

QString MemoryTool::description() const {
    return QStringLiteral(
        "管理工作区专属记忆（MEMORY.md）和用户画像（USER.md）。\n\n支持以下操作：\n"
        "- read：读取当前记忆内容，了解已积累的背景信息\n"
        "- add：追加一条新的记忆条目（建议每条 ≤ 200 字）\n"
        "- replace：全量替换记忆内容（用于整理和压缩记忆）\n"
        "- remove：按关键词删除指定记忆条目\n\n"
        "记忆在工作区会话间持久保存，帮助 AI 跨会话积累专业经验和个性化了解。");
}

Json MemoryTool::inputSchema() const {
    Json properties = Json::object();
    properties["action"] = {
        {"type", "string"},
        {"enum", {"read", "add", "replace", "remove"}},
        {"description", "操作类型：read（读取）/ add（追加）/ replace（替换）/ remove（删除）"}};
    properties["content"] = {
        {"type", "string"},
        {"description",
         "add/replace/remove 操作所需的记忆内容或匹配关键词（read 操作无需此参数）"}};
    properties["target"] = {
        {"type", "string"},
        {"enum", {"memory", "user"}},
        {"description", "目标文件：memory（MEMORY.md，默认）或 user（USER.md 用户画像）"}};
    return Json{{"type", "object"}, {"required", {"action"}}, {"properties", properties}};
}

bool MemoryTool::validateParameters(const Json& params) const {
    const std::optional<QString> action = json::optString(params, "action");
    if (!action || !memoryActions().contains(*action)) return false;
    const std::optional<QString> content = json::optString(params, "content");
    if (*action != QLatin1String("read") && !content) return false;
    const std::optional<QString> target = json::optString(params, "target");
    return !target || *target == QLatin1String("memory") || *target == QLatin1String("user");
}

QCoro::Task<ToolExecutionResult> MemoryTool::execute(Json params, velmora::ToolContext) {
    const QString action = json::stringOr(params, "action", QString());
    const QString content = json::stringOr(params, "content", QString());
    const QString targetName = json::stringOr(params, "target", QStringLiteral("memory"));
    const MemoryTarget target = memoryTargetOf(targetName);
    qCInfo(lcQuintarel).noquote() << "MemoryTool: action=" + action + " target=" + targetName;

    framework::ServiceLocator& locator = framework::getIt();
    if (!locator.isRegistered<MurnAssetStore>()) {
        co_return plainAnswer(QStringLiteral("记忆功能不可用"),
                              QStringLiteral("当前上下文未加载 Murn 工作区，无法访问记忆。"),
                              Json{{"error", "no_murn_context"}});
    }
    const std::shared_ptr<MurnAssetStore> store = locator.get<MurnAssetStore>();
    if (locator.isRegistered<velmora::NudgeEngine>())
        locator.get<velmora::NudgeEngine>()->onMemoryToolUsed();
    const QString current = target.user ? store->userProfileContent() : store->memoryContent();
    const QString fileTarget = target.user ? QStringLiteral("user") : QStringLiteral("memory");

    if (action == QLatin1String("read")) {
        if (current.trimmed().isEmpty()) {
            co_return plainAnswer(target.label + QStringLiteral("（空）"),
                                  QStringLiteral("当前 ") + target.label +
                                      QStringLiteral(" 为空，尚未积累任何记忆。"),
                                  Json{{"char_count", 0}});
        }
        co_return plainAnswer(target.label + QStringLiteral(" 内容"), current,
                              Json{{"char_count", current.size()}});
    }

    if (action == QLatin1String("add")) {
        const ScanResult scan = MemorySecurityScanner::scan(content);
        if (!scan.passed) co_return memorySecurityResult(scan);
        const qsizetype projected = current.size() + content.size() + kEntrySeparator.size();
        if (projected > target.capacity) {
            co_return plainAnswer(
                QStringLiteral("容量已满"),
                QStringLiteral("无法追加：%1 当前 %2 字符，追加后将超过上限 %3 字符。\n"
                               "建议先使用 action=replace 整理压缩现有记忆，腾出空间后再追加。")
                    .arg(target.label)
                    .arg(current.size())
                    .arg(target.capacity),
                Json{{"current", current.size()},
                     {"max", target.capacity},
                     {"projected", projected}});
        }
        QCoro::Task<MemoryWriteResult> write = store->addMemoryEntry(content, fileTarget);
        const MemoryWriteResult written = co_await std::move(write);
        if (!written.written) co_return notWrittenAnswer(written);
        qCInfo(lcQuintarel).noquote() << QStringLiteral("MemoryTool: added entry to %1 (%2 chars)")
                                             .arg(target.label)
                                             .arg(content.size());
        co_return plainAnswer(
            QStringLiteral("记忆已添加到 ") + target.label,
            QStringLiteral("✓ 已追加记忆条目（%1 字符）。\n当前 %2 共 %3 字符（上限 "
                           "%4）。\n注：新内容将在下次会话启动时生效（当前会话的系统"
                           "提示保持不变）。")
                .arg(content.size())
                .arg(target.label)
                .arg(projected)
                .arg(target.capacity),
            Json{{"chars_added", content.size()}, {"total_chars", projected}});
    }

    if (action == QLatin1String("replace")) {
        const ScanResult scan = MemorySecurityScanner::scan(content);
        if (!scan.passed) co_return memorySecurityResult(scan);
        if (content.size() > target.capacity) {
            co_return plainAnswer(
                QStringLiteral("内容超出上限"),
                QStringLiteral("替换内容 %1 字符超过 %2 上限 %3 字符，请先压缩内容后"
                               "重试。")
                    .arg(content.size())
                    .arg(target.label)
                    .arg(target.capacity),
                Json{{"content_length", content.size()}, {"max", target.capacity}});
        }
        const qsizetype oldChars = current.size();
        QCoro::Task<MemoryWriteResult> write = store->replaceMemoryContent(content, fileTarget);
        const MemoryWriteResult written = co_await std::move(write);
        if (!written.written) co_return notWrittenAnswer(written);
        qCInfo(lcQuintarel).noquote() << QStringLiteral("MemoryTool: replaced %1 (%2 → %3 chars)")
                                             .arg(target.label)
                                             .arg(oldChars)
                                             .arg(content.size());
        co_return plainAnswer(
            target.label + QStringLiteral(" 已全量替换"),
            QStringLiteral("✓ %1 已更新（%2 → %3 字符）。\n注：新内容将在下次会话启动"
                           "时生效。")
                .arg(target.label)
                .arg(oldChars)
                .arg(content.size()),
            Json{{"old_chars", oldChars}, {"new_chars", content.size()}});
    }

    if (action == QLatin1String("remove")) {
        const QStringList entries = current.split(kEntrySeparator);
        QStringList kept;
        // A blank keyword matches nothing: every entry contains the empty text.
        const bool blank = content.trimmed().isEmpty();
        for (const QString& entry : entries)
            if (blank || !entry.contains(content)) kept.append(entry);
        const qsizetype removed = entries.size() - kept.size();
        if (removed == 0) {
            co_return plainAnswer(QStringLiteral("未找到匹配条目"),
                                  QStringLiteral("在 ") + target.label +
                                      QStringLiteral(" 中未找到包含") + inQuotes(content) +
                                      QStringLiteral("的记忆条目。"),
                                  Json{{"keyword", content}});
        }
        QCoro::Task<MemoryWriteResult> write =
            store->replaceMemoryContent(kept.join(kEntrySeparator), fileTarget);
        const MemoryWriteResult written = co_await std::move(write);
        if (!written.written) co_return notWrittenAnswer(written);
        qCInfo(lcQuintarel).noquote() << QStringLiteral("MemoryTool: removed %1 entries from %2")
                                             .arg(removed)
                                             .arg(target.label);
        co_return plainAnswer(
            QStringLiteral("已从 %1 移除 %2 条记忆").arg(target.label).arg(removed),
            QStringLiteral("✓ 已移除 %1 条包含").arg(removed) + inQuotes(content) +
                QStringLiteral("的记忆条目。\n注：更改将在下次会话启动时生效。"),
            Json{{"removed_count", removed}, {"remaining_count", kept.size()}});
    }

    co_return plainAnswer(QStringLiteral("未知操作"), QStringLiteral("不支持的 action: ") + action,
                          Json{{"error", "unknown_action"}});
}

}  // namespace quintarel
