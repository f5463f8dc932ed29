#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "velmora/core/scenario/velmic_scenario_output_contract.h"

namespace velmora {

// A plug-in's agent definition, read from a Markdown file of the plug-in's agents directory.
struct AgentComponent {
    QString name;
    QString description;
    QList<QString> tools;
    QString model = QStringLiteral("sonnet");
    std::optional<QString> color;
    QString mode = QStringLiteral("all");
    QString body;  // the Markdown body
    QList<QString> keywords;
    std::optional<VelmicScenarioOutputContract> output;
    QMap<QString, QList<QString>> capabilityProfiles;

    bool operator==(const AgentComponent&) const = default;
};

}  // namespace velmora
