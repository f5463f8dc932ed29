#include "velmora/core/skills/skill_info.h"

#include <QFileInfo>

#include "framework/core/json/format_error.h"
#include "velmora/core/skills/skill_front_matter.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

namespace {

std::optional<QString> textEntry(const QMap<QString, SkillFrontMatterValue>& entries,
                                 const QString& key) {
    const auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    if (const auto* text = std::get_if<QString>(&*it)) return *text;
    throw framework::FormatError(QStringLiteral("Skill front matter \"") + key +
                                 QStringLiteral("\" must be a text, not a list"));
}

const SkillFrontMatterValue* entry(const QMap<QString, SkillFrontMatterValue>& entries,
                                   const QString& key) {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &*it;
}

}  // namespace

SkillInfo SkillInfo::fromMarkdown(const QString& path, const QString& text) {
    const auto entries = SkillFrontMatter::extract(text);
    SkillInfo skill;
    std::optional<QString> name = textEntry(entries, QStringLiteral("name"));
    if (!name) name = textEntry(entries, QStringLiteral("skillName"));
    skill.name = name.value_or(QFileInfo(path).completeBaseName());
    skill.description = textEntry(entries, QStringLiteral("description")).value_or(QString());
    skill.location = path;
    skill.content = SkillFrontMatter::removeFrontMatter(text);
    skill.allowedTools = SkillFrontMatter::parseToolsList(entry(entries, QStringLiteral("tools")));
    skill.tags = SkillFrontMatter::parseToolsList(entry(entries, QStringLiteral("tags")));
    if (skill.tags.isEmpty()) {
        skill.tags = SkillFrontMatter::parseToolsList(entry(entries, QStringLiteral("skillTags")));
    }
    skill.requirements =
        SkillFrontMatter::parseToolsList(entry(entries, QStringLiteral("requires")));
    skill.requiredTools =
        SkillFrontMatter::parseToolsList(entry(entries, QStringLiteral("requiredTools")));
    if (const SkillFrontMatterValue* access = entry(entries, QStringLiteral("workspaceAccess"))) {
        const auto* list = std::get_if<QList<QString>>(access);
        skill.workspaceAccess =
            list ? u'[' + list->join(QStringLiteral(", ")) + u']' : std::get<QString>(*access);
    }
    return skill;
}

bool SkillInfo::isValidSkillFile(const QString& text) {
    if (!text.startsWith(QLatin1String("---")) || text.indexOf(QLatin1String("---"), 3) < 0) {
        return false;
    }
    const auto entries = SkillFrontMatter::extract(text);
    return (entries.contains(QStringLiteral("name")) ||
            entries.contains(QStringLiteral("skillName"))) &&
           entries.contains(QStringLiteral("description"));
}

Json SkillInfo::toJson() const {
    Json j{
        {"name", name}, {"description", description}, {"location", location}, {"content", content}};
    if (!allowedTools.isEmpty()) j["allowedTools"] = textListJson(allowedTools);
    if (!tags.isEmpty()) j["tags"] = textListJson(tags);
    if (!requirements.isEmpty()) j["requires"] = textListJson(requirements);
    if (!requiredTools.isEmpty()) j["requiredTools"] = textListJson(requiredTools);
    if (workspaceAccess) j["workspaceAccess"] = *workspaceAccess;
    return j;
}

QString SkillInfo::toString() const {
    return QStringLiteral("SkillInfo(name: ") + name + QStringLiteral(", location: ") + location +
           u')';
}

}  // namespace velmora
