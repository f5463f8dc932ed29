#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/output/velmic_scenario_output_contract.h"

namespace velmora {

// A skill: its SKILL.md (or a plug-in's skill component), parsed.
struct SkillInfo {
    QString name;
    QString description;
    QString location;             // path of the skill's SKILL.md
    QString content;              // the body without front matter
    QList<QString> allowedTools;  // front-matter key "tools"
    QList<QString> tags;
    QList<QString> requirements;  // "requires": capability texts
    QList<QString> requiredTools;
    std::optional<QString> workspaceAccess;
    std::optional<VelmicScenarioOutputContract> outputContract;

    // Reads the front matter with the skill reader (skill_front_matter.h): name from "name", else
    // "skillName", else the file's base name without extension; description "" when absent.
    // Throws framework::FormatError when the name or the description holds a list.
    static SkillInfo fromMarkdown(const QString& path, const QString& text);
    // The text starts with "---", a closing "---" follows, and the front matter has a "name" or
    // "skillName" and a "description".
    static bool isValidSkillFile(const QString& text);
    // "name", "description", "location", "content"; the lists when not empty; "workspaceAccess"
    // when set.
    framework::Json toJson() const;
    // "SkillInfo(name: <name>, location: <location>)".
    QString toString() const;

    // The same skill: equal name and location.
    bool operator==(const SkillInfo& other) const {
        return name == other.name && location == other.location;
    }
};

}  // namespace velmora
