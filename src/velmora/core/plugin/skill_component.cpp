#include "velmora/core/plugin/skill_component.h"

#include <QFileInfo>
#include <string>

#include "framework/core/json/format_error.h"
#include "velmora/core/plugin/component_front_matter.h"

namespace velmora {

using framework::Json;

SkillComponent SkillComponent::fromMarkdown(const QString& path, const QString& text) {
    const Json map = ComponentFrontMatter::extract(text);
    if (!map.contains("name")) {
        throw framework::FormatError(QStringLiteral("SkillComponent requires name in frontmatter"));
    }
    SkillComponent skill;
    if (const auto it = map.find("tools"); it != map.end()) {
        if (it->is_array()) {
            skill.tools = ComponentFrontMatter::trimmedItems(*it);
        } else if (it->is_string()) {
            skill.tools =
                ComponentFrontMatter::commaList(framework::json::utf8Text(it->get<std::string>()));
        }
    }
    const std::optional<QString> name = ComponentFrontMatter::optText(map, "name");
    if (!name) throw framework::FormatError(QStringLiteral("\"name\" must be a text, found null"));
    skill.name = *name;
    skill.description = ComponentFrontMatter::optText(map, "description").value_or(QString());
    skill.version = ComponentFrontMatter::optText(map, "version");
    skill.content = ComponentFrontMatter::removeFrontMatter(text);
    skill.path = path;
    return skill;
}

QString SkillComponent::toString() const {
    return QStringLiteral("SkillComponent(name: %1, version: %2, tools: %3)")
        .arg(name, version.value_or(QStringLiteral("null")), QString::number(tools.size()));
}

CommandComponent CommandComponent::fromMarkdown(const QString& path, const QString& text) {
    const Json map = ComponentFrontMatter::extract(text);
    return {ComponentFrontMatter::optText(map, "name").value_or(QFileInfo(path).completeBaseName()),
            ComponentFrontMatter::optText(map, "description").value_or(QString())};
}

QString CommandComponent::toString() const {
    return QStringLiteral("CommandComponent(name: %1, description: %2)").arg(name, description);
}

}  // namespace velmora
