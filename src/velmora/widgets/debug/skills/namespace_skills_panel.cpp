#include "velmora/widgets/debug/skills/namespace_skills_panel.h"

#include <QVBoxLayout>

#include "velmora/core/registry/resource_registry.h"
#include "velmora/widgets/debug/skills/skill_list_pane.h"
#include "velmora/widgets/debug/skills/skill_list_rows.h"

namespace velmora {

namespace {

int keyClass(const QString& key) {
    if (key.startsWith(u"system:")) return 0;
    return key == u"account" ? 1 : 2;
}

}  // namespace

NamespaceSkillsPanel::NamespaceSkillsPanel(ResourceRegistry& registry, DebugSkillScope scope,
                                           std::function<void(const QString&)> onTest,
                                           QWidget* parent)
    : QWidget(parent), _registry(registry), _scope(scope) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _pane = new SkillListPane(
        titleFor(scope), [this](const QString& key) { toggle(key); }, std::move(onTest), this);
    column->addWidget(_pane);
    connect(&_registry, &ResourceRegistry::changed, this, &NamespaceSkillsPanel::rebuild);
    rebuild();
}

framework::VirtualListView* NamespaceSkillsPanel::list() const { return _pane->list(); }

const SkillListModel& NamespaceSkillsPanel::model() const { return _pane->model(); }

QString NamespaceSkillsPanel::titleFor(DebugSkillScope scope) {
    switch (scope) {
        case DebugSkillScope::murn:
            return QStringLiteral("Murn 技能");
        case DebugSkillScope::system:
            return QStringLiteral("系统技能");
        case DebugSkillScope::all:
            break;
    }
    return QStringLiteral("已注册技能");
}

QStringList NamespaceSkillsPanel::orderedKeys(const ResourceRegistry& registry,
                                              DebugSkillScope scope) {
    QStringList present;
    for (const auto& [key, bucket] : registry.fullInventory()) present << key;
    QStringList keys;
    switch (scope) {
        case DebugSkillScope::murn:
            if (const auto murn = registry.activeMurnId()) {
                const QString key = QStringLiteral("murn:") + *murn;
                if (present.contains(key)) keys << key;
            }
            break;
        case DebugSkillScope::system: {
            const QString key = QStringLiteral("system:") + registry.activeLanguage();
            if (present.contains(key)) keys << key;
            break;
        }
        case DebugSkillScope::all:
            keys = present;
            break;
    }
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        const int ca = keyClass(a);
        const int cb = keyClass(b);
        return ca != cb ? ca < cb : a < b;
    });
    return keys;
}

void NamespaceSkillsPanel::rebuild() {
    const QStringList keys = orderedKeys(_registry, _scope);
    QHash<QString, NamespacedResources> buckets;
    for (const auto& [key, bucket] : _registry.fullInventory()) {
        if (!buckets.contains(key)) buckets.insert(key, bucket);
    }
    QList<SkillListRow> rows;
    _total = 0;
    for (const QString& key : keys) {
        const QList<TaggedSkillInfo>& skills = buckets[key].taggedSkills;
        _total += int(skills.size());
        if (skills.isEmpty()) continue;
        const bool expanded = !_folded.contains(key);
        SkillListRow header;
        header.kind = SkillListRow::Kind::groupHeader;
        header.key = QStringLiteral("ns:") + key;
        header.namespaceKey = key;
        header.skillCount = int(skills.size());
        header.expanded = expanded;
        rows << header;
        if (!expanded) continue;
        for (qsizetype i = 0; i < skills.size(); ++i) {
            SkillListRow card;
            card.key = QStringLiteral("ns:%1/%2:%3").arg(key).arg(i).arg(skills[i].skill.name);
            card.skill = skills[i].skill;
            card.source = skills[i].source;
            rows << card;
        }
    }
    // Namespaces without skills have no group: with none shown the panel says it has none.
    const bool empty = rows.isEmpty();
    _pane->show(std::move(rows), _total, empty);
}

void NamespaceSkillsPanel::toggle(const QString& namespaceKey) {
    if (!_folded.remove(namespaceKey)) _folded.insert(namespaceKey);
    rebuild();
}

}  // namespace velmora
