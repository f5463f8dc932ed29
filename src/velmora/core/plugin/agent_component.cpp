#include "velmora/core/plugin/agent_component.h"

#include <QFileInfo>
#include <string>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/plugin/component_front_matter.h"

namespace velmora {

using framework::Json;

AgentComponent AgentComponent::fromMarkdown(const QString& path, const QString& text) {
    const Json map = ComponentFrontMatter::extract(text);
    AgentComponent agent;
    if (const auto it = map.find("tools"); it != map.end()) {
        if (it->is_array()) {
            for (const Json& item : *it) agent.tools.append(framework::json::textForm(item));
        } else if (it->is_string()) {
            agent.tools =
                ComponentFrontMatter::commaList(framework::json::utf8Text(it->get<std::string>()));
        }
    }
    if (const auto it = map.find("keywords"); it != map.end()) {
        if (it->is_array()) {
            agent.keywords = ComponentFrontMatter::trimmedItems(*it);
        } else if (it->is_object()) {
            for (const Json& value : *it) {
                if (value.is_array()) agent.keywords += ComponentFrontMatter::trimmedItems(value);
            }
        }
    }
    if (const auto it = map.find("capabilityProfiles"); it != map.end() && it->is_object()) {
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            const QString key = framework::json::utf8Text(entry.key()).trimmed();
            if (key.isEmpty() || !entry->is_array()) continue;
            QList<QString> profile;
            bool keep = true;
            for (const Json& item : *entry) {
                const QString tool = framework::json::textForm(item).trimmed();
                keep = keep && !tool.isEmpty() && agent.tools.contains(tool);
                profile.append(tool);
            }
            if (keep) agent.capabilityProfiles.insert(key, profile);
        }
    }
    agent.name =
        ComponentFrontMatter::optText(map, "name").value_or(QFileInfo(path).completeBaseName());
    agent.description = ComponentFrontMatter::optText(map, "description").value_or(QString());
    if (auto model = ComponentFrontMatter::optText(map, "model")) agent.model = *model;
    agent.color = ComponentFrontMatter::optText(map, "color");
    if (auto mode = ComponentFrontMatter::optText(map, "mode")) agent.mode = *mode;
    agent.content = ComponentFrontMatter::removeFrontMatter(text);
    if (const auto it = map.find("output"); it != map.end() && it->is_object()) {
        agent.output = VelmicScenarioOutputContract::fromJson(*it);
    }
    agent.path = path;
    return agent;
}

VelmicAgent AgentComponent::toAgent() const {
    VelmicAgent agent;
    agent.id = name;
    agent.name = name;
    agent.description = description;
    agent.tools = tools;
    agent.model = model;
    agent.color = color;
    agent.keywords = keywords;
    agent.capabilityProfiles = capabilityProfiles;
    agent.systemPrompt = content;
    agent.outputContract = output;
    const QString lowerMode = mode.toLower();
    for (AgentMode m : {AgentMode::primary, AgentMode::subagent, AgentMode::inline_}) {
        if (lowerMode == agentModeName(m)) agent.mode = m;
    }
    return agent;
}

QString AgentComponent::toString() const {
    return QStringLiteral("AgentComponent(name: %1, model: %2, mode: %3, tools: %4, keywords: %5)")
        .arg(name, model, mode, QString::number(tools.size()), QString::number(keywords.size()));
}

}  // namespace velmora
