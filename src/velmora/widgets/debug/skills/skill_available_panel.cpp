#include "velmora/widgets/debug/skills/skill_available_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/debug/skills/namespace_skills_panel.h"
#include "velmora/widgets/debug/skills/skill_list_pane.h"
#include "velmora/widgets/debug/skills/skill_list_rows.h"

namespace velmora {

namespace {

// Each skill name's source in the first bucket that holds it; empty unless preloaded.
QHash<QString, SkillSourceType> sourceTypes(const ResourceRegistry* registry) {
    QHash<QString, SkillSourceType> types;
    if (!registry || !registry->isPreloaded()) return types;
    for (const auto& [key, bucket] : registry->fullInventory()) {
        for (const TaggedSkillInfo& tagged : bucket.taggedSkills) {
            if (!types.contains(tagged.skill.name)) types.insert(tagged.skill.name, tagged.source);
        }
    }
    return types;
}

}  // namespace

SkillAvailablePanel::SkillAvailablePanel(ResourceRegistryStore& store, ResourceRegistry* registry,
                                         std::function<void(const QString&)> onTest,
                                         QWidget* parent)
    : QWidget(parent), _store(store), _registry(registry) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _pane = new SkillListPane(QStringLiteral("已注册技能"), nullptr, std::move(onTest), this);
    column->addWidget(_pane);
    connect(&_store, &ResourceRegistryStore::mirrored, this, &SkillAvailablePanel::rebuild);
    rebuild();
}

framework::VirtualListView* SkillAvailablePanel::list() const { return _pane->list(); }

const SkillListModel& SkillAvailablePanel::model() const { return _pane->model(); }

void SkillAvailablePanel::rebuild() {
    const QHash<QString, SkillSourceType> types = sourceTypes(_registry);
    QList<SkillListRow> rows;
    const QList<SkillInfo>& skills = _store.skills();
    for (qsizetype i = 0; i < skills.size(); ++i) {
        SkillListRow row;
        row.key = QStringLiteral("skill:%1:%2").arg(i).arg(skills[i].name);
        row.skill = skills[i];
        if (const auto found = types.constFind(skills[i].name); found != types.constEnd()) {
            row.source = *found;
        }
        rows << row;
    }
    _pane->show(std::move(rows), int(skills.size()), skills.isEmpty());
}

SkillCallHistoryPanel::SkillCallHistoryPanel(QWidget* parent) : QWidget(parent) {
    const QColor muted = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("history"), withAlpha(muted, 0.35), 40,
                                             devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("调用历史暂不可用"), this);
    text->setObjectName(QStringLiteral("skillCallHistoryNotice"));
    text->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 12px; }")
                            .arg(cssColor(withAlpha(muted, 0.6))));
    column->addWidget(text, 0, Qt::AlignHCenter);
}

QWidget* buildSkillDebugPanels(ResourceRegistry* registry, ResourceRegistryStore* store,
                               DebugSkillScope scope, std::function<void(const QString&)> onTest,
                               QWidget* parent) {
    if (registry && registry->isPreloaded()) {
        return new NamespaceSkillsPanel(*registry, scope, std::move(onTest), parent);
    }
    if (!store) return nullptr;
    auto* tab = new QWidget(parent);
    auto* row = new QHBoxLayout(tab);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new SkillAvailablePanel(*store, registry, std::move(onTest), tab), 2);
    auto* divider = new QFrame(tab);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    divider->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(cssColor(withAlpha(framework::AppTheme::tokens().scheme.outlineVariant, 0.5))));
    row->addWidget(divider);
    row->addWidget(new SkillCallHistoryPanel(tab), 3);
    return tab;
}

}  // namespace velmora
