#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

struct SkillInfo;

enum class RoutineType { skill };
enum class RoutineOrigin { user };

struct RoutineSource {
    RoutineOrigin origin = RoutineOrigin::user;
    std::optional<QString> pluginId;

    // "RoutineSource(origin: RoutineOrigin.user, pluginId: <id or null>)".
    QString toString() const;
};

// A skill as the skill test panel presents it.
struct VelmicRoutine {
    QString id;
    QString name;
    QString description;
    RoutineType type = RoutineType::skill;
    framework::Json parameters = framework::Json::object();
    QList<QString> tools;
    RoutineSource source;

    // Id and name the skill's name, its description and allowed tools; a user skill.
    static VelmicRoutine fromSkill(const SkillInfo& skill);
    // "VelmicRoutine(id: <id>, type: RoutineType.skill, name: <name>)".
    QString toString() const;
};

}  // namespace velmora
