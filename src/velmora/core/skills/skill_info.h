#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/scenario/velmic_scenario_output_contract.h"

namespace velmora {

// One skill: a SKILL.md with its folder, as the registry read it.
struct SkillInfo {
    QString name;
    QString description;
    QString location;  // the SKILL.md path
    QString content;   // the body after the front matter
    QList<QString> requires_;
    std::optional<VelmicScenarioOutputContract> output;

    // Two descriptions of the same file: name and location equal.
    bool operator==(const SkillInfo& other) const {
        return name == other.name && location == other.location;
    }
};

}  // namespace velmora
