#include "velmora/core/registry/namespaced_resources.h"

namespace velmora {

QString skillSourceTypeText(SkillSourceType type) {
    switch (type) {
        case SkillSourceType::system:
            return QStringLiteral("SkillSourceType.system");
        case SkillSourceType::account:
            return QStringLiteral("SkillSourceType.account");
        case SkillSourceType::murnCommitted:
            return QStringLiteral("SkillSourceType.murnCommitted");
        case SkillSourceType::murnDraft:
            return QStringLiteral("SkillSourceType.murnDraft");
    }
    return {};
}

QList<SkillInfo> NamespacedResources::skills() const {
    QList<SkillInfo> list;
    list.reserve(taggedSkills.size());
    for (const TaggedSkillInfo& tagged : taggedSkills) list.append(tagged.skill);
    return list;
}

}  // namespace velmora
