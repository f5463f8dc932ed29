#include "quintarel/tools/skill_manage_tool.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>
#include <memory>

#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "quintarel/core/learning/memory_security_scanner.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/tools/personal_tool_answers.h"
#include "velmora/core/murn/murn_tool_context.h"
#include "velmora/core/murn/nudge_engine.h"

namespace quintarel {

namespace json = framework::json;
using velmora::MurnToolContext;
using velmora::ToolExecutionResult;
using velmora::ToolMetadata;

namespace {

bool givenValue(const Json& params, const char* key) {
    return params.contains(key) && !params[key].is_null();
}

QList<QString> parseTags(const Json& value) {
    QList<QString> tags;
    if (!value.is_array()) return tags;
    for (const Json& element : value)
        tags.append(element.is_string() ? framework::json::utf8Text(element.get<std::string>())
                                        : QString::fromStdString(element.dump()));
    return tags;
}

const QStringList& skillActions() {
    static const QStringList names = {QStringLiteral("create"), QStringLiteral("read"),
                                      QStringLiteral("list"),   QStringLiteral("update"),
                                      QStringLiteral("patch"),  QStringLiteral("delete")};
    return names;
}

// A description the memory scanner refuses, as its answer.
std::optional<ToolExecutionResult> refusedDescription(const std::optional<QString>& description) {
    if (!description) return std::nullopt;
    const ScanResult scan = MemorySecurityScanner::scan(*description);
    if (scan.passed) return std::nullopt;
    return memorySecurityResult(scan);
}

std::optional<SkillRegistryError::Kind> registryKind(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const SkillRegistryError& e) {
        return e.kind();
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<ToolExecutionResult> createSkill(SkillRegistry& registry, const MurnToolContext& murn,
                                             const Json& params) {
    const QString name = json::stringOr(params, "name", QString());
    const QString description = json::stringOr(params, "description", QString());
    const QString category = json::stringOr(params, "category", QStringLiteral("general"));
    const QString content = json::stringOr(params, "content", QString());
    if (!SkillEntry::isValidName(name)) {
        co_return plainAnswer(
            QStringLiteral("技能名称无效"),
            QStringLiteral("技能名称 ") + inQuotes(name) +
                QStringLiteral(" 格式错误。\n规则：仅允许小写字母、数字和连字符（-），长度 1-64 "
                               "字符，\n首尾必须为字母或数字（如 his-batch-import）。"),
            Json{{"error", "invalid_name"}});
    }
    if (auto refused = refusedDescription(description)) co_return *refused;
    SkillEntry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.murnId = murn.murnId;
    entry.name = name;
    entry.description = description;
    entry.category = category;
    entry.content = content;
    entry.tags = parseTags(params.value("tags", Json()));
    entry.createdBy = QStringLiteral("agent");
    entry.createdAt = QDateTime::currentDateTime();
    entry.updatedAt = entry.createdAt;
    std::exception_ptr failure;
    try {
        QCoro::Task<SkillEntry> stored = registry.create(murn.murnId, murn.dirName, entry);
        co_await std::move(stored);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        if (registryKind(failure) == SkillRegistryError::Kind::alreadyExists) {
            co_return plainAnswer(QStringLiteral("技能已存在"),
                                  QStringLiteral("创建失败：") + error +
                                      QStringLiteral("\n若要修改已有技能，请使用 action=update 或 "
                                                     "action=patch。"),
                                  Json{{"error", "already_exists"}});
        }
        qCCritical(lcQuintarel).noquote() << "SkillManageTool.create failed: " + error;
        co_return plainAnswer(QStringLiteral("创建失败"),
                              QStringLiteral("创建技能时发生错误：") + error,
                              Json{{"error", "create_failed"}});
    }
    qCInfo(lcQuintarel).noquote() << "SkillManageTool: created skill " + inQuotes(name);
    co_return plainAnswer(
        QStringLiteral("技能已创建：") + name,
        QStringLiteral("✓ 技能 ") + inQuotes(name) + QStringLiteral(" 创建成功。\n分类：") +
            category + QStringLiteral("\n描述：") +
            (description.isEmpty() ? QStringLiteral("（未填写）") : description) +
            QStringLiteral("\n内容长度：%1 字符\n\n技能将在下次系统提示构建时自动注入技能索引。")
                .arg(content.size()),
        Json{{"skill_name", name}, {"category", category}, {"content_length", content.size()}});
}

QCoro::Task<ToolExecutionResult> readSkill(SkillRegistry& registry, const MurnToolContext& murn,
                                           const Json& params) {
    const QString name = json::stringOr(params, "name", QString());
    QCoro::Task<std::optional<SkillEntry>> lookup = registry.get(murn.murnId, name);
    const std::optional<SkillEntry> skill = co_await std::move(lookup);
    if (!skill) {
        co_return plainAnswer(QStringLiteral("技能不存在"),
                              QStringLiteral("未找到名为 ") + inQuotes(name) +
                                  QStringLiteral(" 的技能。\n使用 action=list 查看所有可用技能。"),
                              Json{{"name", name}, {"error", "not_found"}});
    }
    co_return plainAnswer(QStringLiteral("技能：") + name, skill->toSkillMarkdown(),
                          Json{{"skill_id", skill->id},
                               {"category", skill->category},
                               {"use_count", skill->useCount}});
}

QCoro::Task<ToolExecutionResult> listSkills(SkillRegistry& registry, const MurnToolContext& murn) {
    QCoro::Task<QList<SkillEntry>> all = registry.listAll(murn.murnId);
    const QList<SkillEntry> skills = co_await std::move(all);
    if (skills.isEmpty()) {
        co_return plainAnswer(QStringLiteral("暂无技能"),
                              QStringLiteral("当前工作区尚未创建任何技能。\n使用 action=create "
                                             "创建第一个技能。"),
                              Json{{"count", 0}});
    }
    QCoro::Task<QString> index = registry.buildSkillIndexBlock(murn.murnId);
    const QString block = co_await std::move(index);
    co_return plainAnswer(QStringLiteral("技能列表（%1 个）").arg(skills.size()), block,
                          Json{{"count", skills.size()}});
}

QCoro::Task<ToolExecutionResult> updateSkill(SkillRegistry& registry, const MurnToolContext& murn,
                                             const Json& params) {
    const QString name = json::stringOr(params, "name", QString());
    const std::optional<QString> description = json::optString(params, "description");
    const std::optional<QString> content = json::optString(params, "content");
    std::optional<QList<QString>> tags;
    if (givenValue(params, "tags")) tags = parseTags(params["tags"]);
    if (auto refused = refusedDescription(description)) co_return *refused;
    std::exception_ptr failure;
    SkillEntry updated;
    try {
        QCoro::Task<SkillEntry> change =
            registry.update(murn.murnId, murn.dirName, name, content, description, tags);
        updated = co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        if (registryKind(failure) == SkillRegistryError::Kind::notFound) {
            co_return plainAnswer(QStringLiteral("技能不存在"),
                                  QStringLiteral("更新失败：") + error,
                                  Json{{"error", "not_found"}});
        }
        qCCritical(lcQuintarel).noquote() << "SkillManageTool.update failed: " + error;
        co_return plainAnswer(QStringLiteral("更新失败"),
                              QStringLiteral("更新技能时发生错误：") + error,
                              Json{{"error", "update_failed"}});
    }
    QString output = QStringLiteral("✓ 技能 ") + inQuotes(name) + QStringLiteral(" 已更新。\n");
    if (description) output += QStringLiteral("描述：") + *description + u'\n';
    if (content) output += QStringLiteral("内容长度：%1 字符\n").arg(content->size());
    if (tags) output += QStringLiteral("标签：") + tags->join(QStringLiteral(", ")) + u'\n';
    co_return plainAnswer(QStringLiteral("技能已更新：") + name, output,
                          Json{{"skill_id", updated.id}});
}

QCoro::Task<ToolExecutionResult> patchSkill(SkillRegistry& registry, const MurnToolContext& murn,
                                            const Json& params) {
    const QString name = json::stringOr(params, "name", QString());
    const QString oldText = json::stringOr(params, "old_text", QString());
    const QString newText = json::stringOr(params, "new_text", QString());
    std::exception_ptr failure;
    try {
        QCoro::Task<SkillEntry> change =
            registry.patch(murn.murnId, murn.dirName, name, oldText, newText);
        co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        const std::optional<SkillRegistryError::Kind> kind = registryKind(failure);
        if (kind == SkillRegistryError::Kind::notFound) {
            co_return plainAnswer(QStringLiteral("技能不存在"),
                                  QStringLiteral("修补失败：") + error,
                                  Json{{"error", "not_found"}});
        }
        if (kind == SkillRegistryError::Kind::oldTextNotFound) {
            co_return plainAnswer(
                QStringLiteral("原文本未找到"),
                QStringLiteral("修补失败：") + error +
                    QStringLiteral("\n请确认 old_text 与技能内容完全匹配（包括空格和"
                                   "换行）。"),
                Json{{"error", "text_not_found"}});
        }
        qCCritical(lcQuintarel).noquote() << "SkillManageTool.patch failed: " + error;
        co_return plainAnswer(QStringLiteral("修补失败"),
                              QStringLiteral("修补技能时发生错误：") + error,
                              Json{{"error", "patch_failed"}});
    }
    co_return plainAnswer(QStringLiteral("技能已修补：") + name,
                          QStringLiteral("✓ 技能 ") + inQuotes(name) +
                              QStringLiteral(" 已精确修补。\n替换了 %1 字符 → %2 字符。")
                                  .arg(oldText.size())
                                  .arg(newText.size()),
                          Json{{"skill_name", name}});
}

QCoro::Task<ToolExecutionResult> removeSkill(SkillRegistry& registry, const MurnToolContext& murn,
                                             const Json& params) {
    const QString name = json::stringOr(params, "name", QString());
    std::exception_ptr failure;
    try {
        QCoro::Task<> removal = registry.deleteSkill(murn.murnId, murn.dirName, name);
        co_await std::move(removal);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString error = framework::errorText(failure);
        qCCritical(lcQuintarel).noquote() << "SkillManageTool.delete failed: " + error;
        co_return plainAnswer(QStringLiteral("删除失败"),
                              QStringLiteral("删除技能时发生错误：") + error,
                              Json{{"error", "delete_failed"}});
    }
    co_return plainAnswer(QStringLiteral("技能已删除：") + name,
                          QStringLiteral("✓ 技能 ") + inQuotes(name) +
                              QStringLiteral(" 已软删除（数据保留，不再出现在技能索引中）。"),
                          Json{{"skill_name", name}});
}

}  // namespace

QString SkillManageTool::id() const { return QStringLiteral("skill_manage"); }

QString SkillManageTool::description() const {
    return QStringLiteral(
        "管理 Murn 工作区的可复用技能（工作流模板）。\n\n支持以下操作：\n"
        "- create：创建新技能（提供名称、描述和内容）\n- read：读取指定技能的完整内容\n"
        "- list：列出所有可用技能（名称 + 描述摘要）\n- update：整体更新技能的描述或内容\n"
        "- patch：精确文本替换（局部修改，避免重写整个技能）\n- delete：软删除技能（可恢复）\n\n"
        "技能名规则：小写字母 + 数字 + 连字符，不超过 64 字符（如 his-batch-import）。\n"
        "技能在会话间持久保存，并自动注入系统提示供 AI 参考。");
}

Json SkillManageTool::inputSchema() const {
    Json properties = Json::object();
    properties["action"] = {{"type", "string"},
                            {"enum", {"create", "read", "list", "update", "patch", "delete"}},
                            {"description", "操作类型"}};
    properties["name"] = {
        {"type", "string"},
        {"description", "技能唯一名称（小写字母/数字/连字符，如 his-batch-import）"}};
    properties["description"] = {{"type", "string"},
                                 {"description", "一句话描述（≤50 字，用于技能索引展示）"}};
    properties["category"] = {
        {"type", "string"},
        {"description", "技能分类，如 general / clinical / research / data（默认 general）"}};
    properties["content"] = {
        {"type", "string"},
        {"description", "技能正文内容（Markdown 格式，描述执行步骤和注意事项）"}};
    properties["tags"] = {{"type", "array"},
                          {"items", {{"type", "string"}}},
                          {"description", "标签列表（用于检索和过滤）"}};
    properties["old_text"] = {{"type", "string"}, {"description", "patch 操作：要替换的原始文本"}};
    properties["new_text"] = {{"type", "string"}, {"description", "patch 操作：替换后的新文本"}};
    return Json{{"type", "object"}, {"required", {"action"}}, {"properties", properties}};
}

bool SkillManageTool::validateParameters(const Json& params) const {
    const std::optional<QString> action = json::optString(params, "action");
    if (!action || !skillActions().contains(*action)) return false;
    const auto hasText = [&params](const char* key) {
        return json::optString(params, key).has_value();
    };
    if (*action == QLatin1String("create")) return hasText("name") && hasText("content");
    if (*action == QLatin1String("read") || *action == QLatin1String("delete"))
        return hasText("name");
    if (*action == QLatin1String("update"))
        return hasText("name") && (givenValue(params, "description") ||
                                   givenValue(params, "content") || givenValue(params, "tags"));
    if (*action == QLatin1String("patch"))
        return hasText("name") && hasText("old_text") && hasText("new_text");
    return true;
}

QCoro::Task<ToolExecutionResult> SkillManageTool::execute(Json params, velmora::ToolContext) {
    const QString action = json::stringOr(params, "action", QString());
    qCInfo(lcQuintarel).noquote() << "SkillManageTool: action=" + action;
    framework::ServiceLocator& locator = framework::getIt();
    if (!locator.isRegistered<SkillRegistry>()) {
        co_return plainAnswer(QStringLiteral("技能功能不可用"),
                              QStringLiteral("当前上下文未加载 Murn 工作区，无法访问技能系统。"),
                              Json{{"error", "no_murn_context"}});
    }
    if (!locator.isRegistered<MurnToolContext>()) {
        co_return plainAnswer(
            QStringLiteral("技能功能不可用"),
            QStringLiteral("未找到 Murn 上下文（murnId / dirName），无法操作技能。"),
            Json{{"error", "no_murn_context_params"}});
    }
    const std::shared_ptr<SkillRegistry> registry = locator.get<SkillRegistry>();
    const MurnToolContext murn = *locator.get<MurnToolContext>();
    if (locator.isRegistered<velmora::NudgeEngine>())
        locator.get<velmora::NudgeEngine>()->onSkillManageToolUsed();

    if (action == QLatin1String("create")) {
        QCoro::Task<ToolExecutionResult> run = createSkill(*registry, murn, params);
        co_return co_await std::move(run);
    }
    if (action == QLatin1String("read")) {
        QCoro::Task<ToolExecutionResult> run = readSkill(*registry, murn, params);
        co_return co_await std::move(run);
    }
    if (action == QLatin1String("list")) {
        QCoro::Task<ToolExecutionResult> run = listSkills(*registry, murn);
        co_return co_await std::move(run);
    }
    if (action == QLatin1String("update")) {
        QCoro::Task<ToolExecutionResult> run = updateSkill(*registry, murn, params);
        co_return co_await std::move(run);
    }
    if (action == QLatin1String("patch")) {
        QCoro::Task<ToolExecutionResult> run = patchSkill(*registry, murn, params);
        co_return co_await std::move(run);
    }
    if (action == QLatin1String("delete")) {
        QCoro::Task<ToolExecutionResult> run = removeSkill(*registry, murn, params);
        co_return co_await std::move(run);
    }
    co_return plainAnswer(QStringLiteral("未知操作"), QStringLiteral("不支持的 action: ") + action,
                          Json{{"error", "unknown_action"}});
}

}  // namespace quintarel
