#include "models/skill/skill_refs.h"

#include "framework/models/lobby/nav_category.h"

namespace models {

framework::Json SkillMetadataRef::toJson() const {
    framework::Json list = framework::Json::array();
    for (qint64 id : ids) list.push_back(id);
    return framework::Json{{"type", type}, {"ids", list}};
}

SkillRefs SkillRefs::fromCategories(const QList<framework::NavCategory>& categories) {
    SkillRefs refs;
    for (const framework::NavCategory& category : categories) {
        for (const framework::NavContentNodeData& node : category.list) {
            const qint64 flow = node.flowType();
            const qint64 type = (flow == 3 || flow == 4 || flow == 8) ? 1 : (flow == 7 ? 16 : 0);
            refs.select(type, node.jsonId.value_or(-1));
        }
    }
    return refs;
}

void SkillRefs::select(qint64 type, qint64 id, bool) {
    for (SkillMetadataRef& ref : refs) {
        if (ref.type != type) continue;
        if (!ref.ids.contains(id)) ref.ids.append(id);
        return;
    }
    refs.append(SkillMetadataRef{type, {id}});
}

}  // namespace models
