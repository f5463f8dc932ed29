#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/scenario/velmic_scenario_output_contract.h"

namespace velmora {

// A skill as the registry offers it: its SKILL.md, parsed.
struct SkillInfo {
    QString name;
    QString description;
    QString location;             // path of the skill's SKILL.md
    QString content;              // the body without front matter
    QList<QString> requirements;  // its "requires": capability texts
    std::optional<VelmicScenarioOutputContract> outputContract;

    bool operator==(const SkillInfo&) const = default;
};

}  // namespace velmora
