#include "velmora/widgets/harness/suite/suite_import_confirm_step.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/suite/suite_import_plan.h"

namespace velmora::suite_import {

SuiteConfirmCounts suiteConfirmCounts(const models::HarnessSuiteManifest& manifest,
                                      const models::SuiteImportDiff& diff) {
    SuiteConfirmCounts counts;
    for (const models::SuiteImportDiffItem& item : diff.items) {
        if (item.action == models::SuiteImportAction::unchanged) ++counts.unchanged;
        if (!isApplied(item)) continue;
        if (item.kind == u"plugin") ++counts.plugins;
        if (item.kind == u"skill") ++counts.skills;
        if (item.kind == u"scenario") ++counts.scenarios;
        if (item.kind == u"kb") ++counts.kbs;
        if (item.kind == u"agentResource") ++counts.agentResources;
        if (item.kind == u"globalPolicy")
            counts.globalPolicyCalls =
                cappedSum(counts.globalPolicyCalls, policySaveCount(manifest, item));
        if (item.kind == u"agentPolicy")
            counts.agentPolicyCalls =
                cappedSum(counts.agentPolicyCalls, policySaveCount(manifest, item));
    }
    counts.totalApiCalls = countTotalOps(diff, manifest);
    return counts;
}

SuiteImportConfirmStep::SuiteImportConfirmStep(SharedSuiteImportState state,
                                               SuiteStepActions actions, QWidget* parent)
    : SuiteImportStep(parent), _state(std::move(state)), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("suiteConfirmStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void SuiteImportConfirmStep::refresh(const SuiteImportFields& fields) {
    if (_body) return;  // Its inputs do not change while it is shown.
    if (!fields.manifest || !fields.diff) return;
    const auto& t = framework::AppTheme::tokens();
    const SuiteConfirmCounts counts = suiteConfirmCounts(*fields.manifest, *fields.diff);
    _body = new QWidget(this);
    layout()->addWidget(_body);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(suiteStepHeader(QStringLiteral("套件批量导入 — 确认执行"), {}, _body));

    auto* panel = new QFrame(_body);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(panel);
    rows->addWidget(suiteLabel(QStringLiteral("即将执行以下操作（不可撤销）："), panel));
    const auto addRow = [&](const QString& icon, const QString& text, bool muted) {
        auto* row = new QHBoxLayout();
        const QColor colour = muted ? t.scheme.onSurfaceVariant : t.scheme.primary;
        row->addWidget(suiteLabel(icon, panel, colour));
        QLabel* label = suiteLabel(text, panel, muted ? t.scheme.onSurfaceVariant : QColor());
        label->setObjectName(QStringLiteral("suiteConfirmRow"));
        row->addWidget(label, 1);
        rows->addLayout(row);
    };
    const auto packageRow = [&](int count, const QString& icon, const QString& what) {
        if (count > 0) addRow(icon, QString::number(count) + what, false);
    };
    packageRow(counts.plugins, QStringLiteral("🧩"), QStringLiteral(" 个 Plugin 包记录"));
    packageRow(counts.skills, QStringLiteral("✨"), QStringLiteral(" 个 Skill 包记录"));
    packageRow(counts.scenarios, QStringLiteral("▦"), QStringLiteral(" 个 Scenario 包记录"));
    packageRow(counts.kbs, QStringLiteral("📖"), QStringLiteral(" 个 KB 包记录"));
    packageRow(counts.agentResources, QStringLiteral("🤖"), QStringLiteral(" 个 Agent 资源记录"));
    if (counts.globalPolicyCalls > 0) {
        addRow(QStringLiteral("🛡"),
               QStringLiteral("全局策略（%1 条 API 调用）").arg(counts.globalPolicyCalls), false);
    }
    if (counts.agentPolicyCalls > 0) {
        addRow(QStringLiteral("🤖"),
               QStringLiteral("智能体策略（%1 条 API 调用）").arg(counts.agentPolicyCalls), false);
    }
    if (counts.unchanged > 0) {
        addRow(QStringLiteral("⏭"), QStringLiteral("跳过 %1 条无变化项").arg(counts.unchanged),
               true);
    }
    auto* divider = new QFrame(panel);
    divider->setFrameShape(QFrame::HLine);
    rows->addWidget(divider);
    QLabel* total =
        suiteLabel(QStringLiteral("共 %1 条 API 调用").arg(counts.totalApiCalls), panel);
    total->setObjectName(QStringLiteral("suiteConfirmTotal"));
    rows->addWidget(total);
    column->addWidget(panel);

    QLabel* note =
        suiteLabel(QStringLiteral("ⓘ 导入操作不会自动创建 Release "
                                  "并发布，完成后请前往「发布」Tab 手动发布使配置生效。"),
                   _body, t.scheme.onSurfaceVariant);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);

    QPushButton* back = suiteButton(QStringLiteral("← 返回"), QStringLiteral("suiteBack"), _body);
    connect(back, &QPushButton::clicked, this,
            [this] { _state->update([](SuiteImportFields& f) { f.step = SuiteStep::preview; }); });
    QPushButton* cancel = suiteButton(QStringLiteral("取消"), QStringLiteral("suiteCancel"), _body);
    connect(cancel, &QPushButton::clicked, this, [this] { _actions.close(); });
    QPushButton* start =
        suiteButton(QStringLiteral("▶ 开始执行"), QStringLiteral("suiteStart"), _body, true);
    start->setEnabled(counts.totalApiCalls >= 1);
    connect(start, &QPushButton::clicked, this, [this] { _actions.startImport(); });
    column->addLayout(suiteButtonRow({back, cancel, start}));
    (start->isEnabled() ? start : back)->setFocus();
}

}  // namespace velmora::suite_import
