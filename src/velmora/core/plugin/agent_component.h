#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "velmora/core/output/velmic_scenario_output_contract.h"

namespace velmora {

struct VelmicAgent;

// A plug-in's agent definition, read from a Markdown file of the plug-in's agents directory.
struct AgentComponent {
    QString name;
    QString description;
    QList<QString> tools;
    QString model = QStringLiteral("sonnet");
    std::optional<QString> color;
    QString mode = QStringLiteral("all");
    QString content;  // the Markdown body
    QList<QString> keywords;
    std::optional<VelmicScenarioOutputContract> output;
    QMap<QString, QList<QString>> capabilityProfiles;
    QString path;

    // Defaults for what the front matter leaves out (the name from the file name). Throws
    // framework::FormatError when name, description, model, color or mode is present and not a
    // text, or for malformed YAML. A profile naming a tool the agent lacks is dropped whole.
    static AgentComponent fromMarkdown(const QString& path, const QString& text);
    // The agent of this component: its name as id and name, its body as system prompt, its mode
    // text in any case ("primary", "subagent", "inline", else all).
    VelmicAgent toAgent() const;
    // "AgentComponent(name: …, model: …, mode: …, tools: n, keywords: n)".
    QString toString() const;

    bool operator==(const AgentComponent&) const = default;
};

}  // namespace velmora
