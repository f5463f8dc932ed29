#include "velmora/core/skills/velmic_routine.h"

#include "velmora/core/skills/skill_info.h"

namespace velmora {

QString RoutineSource::toString() const {
    return QStringLiteral("RoutineSource(origin: RoutineOrigin.user, pluginId: ") +
           pluginId.value_or(QStringLiteral("null")) + u')';
}

VelmicRoutine VelmicRoutine::fromSkill(const SkillInfo& skill) {
    VelmicRoutine routine;
    routine.id = skill.name;
    routine.name = skill.name;
    routine.description = skill.description;
    routine.tools = skill.allowedTools;
    return routine;
}

QString VelmicRoutine::toString() const {
    return QStringLiteral("VelmicRoutine(id: ") + id +
           QStringLiteral(", type: RoutineType.skill, name: ") + name + u')';
}

}  // namespace velmora
