#include "velmora/widgets/harness/suite/suite_import_preview_step.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/constants/harness_package_group.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/research_theme.h"

namespace velmora::suite_import {

namespace {

using models::SuiteImportAction;
using models::SuiteImportDiffItem;

struct KindChip {
    const char16_t* kind;
    const char16_t* label;
};

constexpr KindChip kKindChips[] = {{u"all", u"全部"},
                                   {u"plugin", u"插件包"},
                                   {u"skill", u"技能包"},
                                   {u"scenario", u"场景包"},
                                   {u"kb", u"知识库包"},
                                   {u"globalPolicy", u"全局策略"},
                                   {u"agentPolicy", u"智能体策略"}};

bool isPolicyKind(const QString& kind) { return kind == u"globalPolicy" || kind == u"agentPolicy"; }

bool kindChipShown(QStringView kind, const SuiteImportFields& fields) {
    const SuiteImportScope& scope = fields.scope;
    if (kind == u"plugin") return scope.importPlugins;
    if (kind == u"skill") return scope.importSkills;
    if (kind == u"scenario") return scope.importScenarios;
    if (kind == u"kb") return fields.diff && !fields.diff->kbItems().isEmpty();
    if (kind == u"globalPolicy") return scope.importGlobalPolicies;
    if (kind == u"agentPolicy") return scope.importAgentPolicies;
    return true;
}

QColor actionColour(std::optional<SuiteImportAction> action) {
    const auto& t = framework::AppTheme::tokens();
    if (!action) return t.scheme.primary;
    switch (*action) {
        case SuiteImportAction::create:
            return t.kit.green;
        case SuiteImportAction::upgrade:
            return t.kit.blue;
        case SuiteImportAction::unchanged:
            return t.scheme.primary;
        case SuiteImportAction::conflict:
            return t.kit.orange;
    }
    return t.scheme.primary;
}

QLabel* actionIcon(SuiteImportAction action, QWidget* parent) {
    const auto& t = framework::AppTheme::tokens();
    switch (action) {
        case SuiteImportAction::create:
            return suiteLabel(QStringLiteral("⊕"), parent, t.kit.green);
        case SuiteImportAction::upgrade:
            return suiteLabel(QStringLiteral("⇧"), parent, t.kit.blue);
        case SuiteImportAction::unchanged:
            return suiteLabel(QStringLiteral("○"), parent, t.scheme.onSurfaceVariant);
        case SuiteImportAction::conflict:
            break;
    }
    return suiteLabel(QStringLiteral("⚠"), parent, t.kit.orange);
}

QLabel* tag(const QString& text, const QColor& background, QWidget* parent) {
    QLabel* label = suiteLabel(text, parent);
    label->setObjectName(QStringLiteral("suiteTag"));
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; "
                                        "padding: 1px 6px; font-size: 11px; }")
                             .arg(background.name()));
    return label;
}

void styleChip(QToolButton* chip, const QColor& colour, bool selected, bool keepLabel) {
    const auto& t = framework::AppTheme::tokens();
    const QString label = selected    ? t.kit.white.name()
                          : keepLabel ? t.scheme.onSurface.name()
                                      : colour.name();
    // Its own border would hide the theme's focus ring; the ring's wider border takes a pixel of
    // the padding, so that focusing it moves nothing.
    chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 12px; "
                                       "padding: 2px 10px; background: %2; color: %3; } "
                                       "QToolButton:focus { %4 padding: 1px 9px; }")
                            .arg(colour.name(),
                                 selected ? colour.name() : QStringLiteral("transparent"), label,
                                 framework::focusRingBorder(t)));
}

QWidget* chipRow(QWidget* parent, QWidget** holder) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(40);
    auto* inner = new QWidget(scroll);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    scroll->setWidget(inner);
    *holder = inner;
    return scroll;
}

void addChip(QWidget* holder, QToolButton* chip) {
    auto* row = static_cast<QHBoxLayout*>(holder->layout());
    row->insertWidget(row->count() - 1, chip);
}

QString expandKey(const SuiteImportDiffItem& item) { return item.kind + u':' + item.id; }

}  // namespace

QList<qsizetype> _filteredItems(const QList<SuiteImportDiffItem>& items, const QString& kindFilter,
                                std::optional<SuiteImportAction> actionFilter) {
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (kindFilter != u"all" && items[i].kind != kindFilter) continue;
        if (actionFilter && items[i].action != *actionFilter) continue;
        kept.append(i);
    }
    return kept;
}

QString _langLabel(qint64 languageType) {
    if (languageType == 1) return QStringLiteral("zh-CN");
    if (languageType == 2) return QStringLiteral("en-US");
    return QStringLiteral("lang-") + QString::number(languageType);
}

SuiteImportPreviewStep::SuiteImportPreviewStep(SharedSuiteImportState state,
                                               SuiteStepActions actions, QWidget* parent)
    : SuiteImportStep(parent), _state(std::move(state)), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("suitePreviewStep"));
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _views = new QStackedWidget(this);
    column->addWidget(_views);

    auto* waiting = new QWidget(_views);
    waiting->setObjectName(QStringLiteral("suiteWaiting"));
    auto* waitColumn = new QVBoxLayout(waiting);
    waitColumn->setContentsMargins(0, 0, 0, 0);
    waitColumn->addWidget(
        suiteStepHeader(QStringLiteral("套件批量导入 — 解析中"), _actions.close, waiting));
    waitColumn->addStretch(1);
    auto* spinner = new QProgressBar(waiting);
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(240);
    spinner->setTextVisible(false);
    waitColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    QLabel* text = suiteLabel(QStringLiteral("正在读取 Manifest 并对比现有数据…"), waiting,
                              t.scheme.onSurfaceVariant);
    waitColumn->addWidget(text, 0, Qt::AlignHCenter);
    waitColumn->addStretch(1);
    _views->addWidget(waiting);
}

SuiteImportPreviewStep::~SuiteImportPreviewStep() = default;

void SuiteImportPreviewStep::refresh(const SuiteImportFields& fields) {
    const bool ready = !fields.loadingPreview && fields.diff && fields.manifest;
    if (!ready) {
        _views->setCurrentIndex(0);
        return;
    }
    if (!_plan) buildPlanView(fields);
    _views->setCurrentWidget(_plan);
    redrawChips(fields);
    redrawList(fields);
}

void SuiteImportPreviewStep::buildPlanView(const SuiteImportFields& fields) {
    const auto& t = framework::AppTheme::tokens();
    const models::SuiteImportDiff& diff = *fields.diff;
    const models::HarnessSuiteInfo& suite = fields.manifest->suite;
    _plan = new QWidget(_views);
    _plan->setObjectName(QStringLiteral("suitePlan"));
    auto* column = new QVBoxLayout(_plan);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        suiteStepHeader(QStringLiteral("套件批量导入 — 变更预览"), _actions.close, _plan));
    auto* nameRow = new QHBoxLayout();
    // Up to its whole width when there is room, else cut: the version stays beside it.
    auto* name = new framework::ElidedLabel(suite.name, 1, _plan);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    name->setObjectName(QStringLiteral("suiteName"));
    QFont bold = name->font();
    bold.setWeight(QFont::Bold);
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    name->setFont(bold);
    nameRow->addWidget(name);
    if (suite.suiteVersion) {
        QLabel* version = suiteLabel(u'v' + *suite.suiteVersion, _plan, t.scheme.onSurfaceVariant);
        version->setObjectName(QStringLiteral("suiteVersion"));
        nameRow->addWidget(version);
    }
    nameRow->addStretch(1);
    column->addLayout(nameRow);

    column->addWidget(chipRow(_plan, &_kindChips));
    for (const KindChip& chip : kKindChips) {
        const QString kind = QString::fromUtf16(chip.kind);
        if (!kindChipShown(kind, fields)) continue;
        const qsizetype count =
            kind == u"all" ? diff.items.size() : _filteredItems(diff.items, kind, {}).size();
        auto* button = new QToolButton(_kindChips);
        button->setObjectName(QStringLiteral("suiteKindChip_") + kind);
        button->setText(QString::fromUtf16(chip.label) + u' ' + QString::number(count));
        button->setProperty("suiteKind", kind);
        connect(button, &QToolButton::clicked, this, [this, kind] {
            _kindFilter = kind;
            refresh(_state->fields());
        });
        addChip(_kindChips, button);
    }

    column->addWidget(chipRow(_plan, &_actionChips));
    const struct {
        std::optional<SuiteImportAction> action;
        const char16_t* label;
        qsizetype count;
        const char* name;
    } actionChips[] = {
        {std::nullopt, u"全部", diff.items.size(), "all"},
        {SuiteImportAction::create, u"新增", diff.createCount(), "create"},
        {SuiteImportAction::upgrade, u"升级", diff.upgradeCount(), "upgrade"},
        {SuiteImportAction::unchanged, u"无变化", diff.unchangedCount(), "unchanged"},
        {SuiteImportAction::conflict, u"冲突", diff.conflictCount(), "conflict"},
    };
    for (const auto& chip : actionChips) {
        if (chip.action && chip.count == 0) continue;
        auto* button = new QToolButton(_actionChips);
        button->setObjectName(QStringLiteral("suiteActionChip_") + QLatin1String(chip.name));
        button->setText(QString::fromUtf16(chip.label) + u' ' + QString::number(chip.count));
        button->setProperty("suiteAction", chip.action ? int(*chip.action) : -1);
        const std::optional<SuiteImportAction> action = chip.action;
        connect(button, &QToolButton::clicked, this, [this, action] {
            _actionFilter = !action || _actionFilter == action ? std::nullopt : action;
            refresh(_state->fields());
        });
        addChip(_actionChips, button);
    }

    _empty = suiteLabel(QStringLiteral("暂无条目"), _plan, t.scheme.onSurfaceVariant);
    _empty->setObjectName(QStringLiteral("suiteEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    column->addWidget(_empty, 1);
    _cards = std::make_unique<framework::KeyedCards>(framework::KeyedCards::madePerEntry(
        [this](const framework::KeyedCards::Entry& entry) { return buildRow(entry.source); }, 40));
    _list = new framework::VirtualListView(_plan);
    _list->setObjectName(QStringLiteral("suitePlanList"));
    _list->setDelegate(_cards.get());
    _list->setModel(_cards.get());
    column->addWidget(_list, 1);

    auto* summaryRow = new QHBoxLayout();
    _summary = suiteLabel({}, _plan, t.scheme.onSurfaceVariant);
    _summary->setObjectName(QStringLiteral("suiteSummary"));
    _summary->setText(QStringLiteral("共 %1 项：新增 %2  升级 %3  无变化 %4  冲突 %5")
                          .arg(diff.items.size())
                          .arg(diff.createCount())
                          .arg(diff.upgradeCount())
                          .arg(diff.unchangedCount())
                          .arg(diff.conflictCount()));
    summaryRow->addWidget(_summary);
    summaryRow->addStretch(1);
    if (diff.conflictCount() > 0) {
        _overwriteAll = new QPushButton(QStringLiteral("全部覆盖"), _plan);
        _overwriteAll->setObjectName(QStringLiteral("suiteOverwriteAll"));
        _overwriteAll->setFlat(true);
        _overwriteAll->setStyleSheet(QStringLiteral("color: %1;").arg(t.kit.orange.name()));
        connect(_overwriteAll, &QPushButton::clicked, this,
                [this] { setSelected(std::nullopt, true); });
        _skipAll = new QPushButton(QStringLiteral("全部跳过"), _plan);
        _skipAll->setObjectName(QStringLiteral("suiteSkipAll"));
        _skipAll->setFlat(true);
        _skipAll->setStyleSheet(QStringLiteral("color: %1;").arg(t.scheme.onSurfaceVariant.name()));
        connect(_skipAll, &QPushButton::clicked, this,
                [this] { setSelected(std::nullopt, false); });
        summaryRow->addWidget(_overwriteAll);
        summaryRow->addWidget(_skipAll);
    }
    column->addLayout(summaryRow);

    QPushButton* back = suiteButton(QStringLiteral("← 返回"), QStringLiteral("suiteBack"), _plan);
    connect(back, &QPushButton::clicked, this,
            [this] { _state->update([](SuiteImportFields& f) { f.step = SuiteStep::source; }); });
    QPushButton* cancel = suiteButton(QStringLiteral("取消"), QStringLiteral("suiteCancel"), _plan);
    connect(cancel, &QPushButton::clicked, this, [this] { _actions.close(); });
    QPushButton* next =
        suiteButton(QStringLiteral("确认并执行 →"), QStringLiteral("suiteNext"), _plan, true);
    connect(next, &QPushButton::clicked, this,
            [this] { _state->update([](SuiteImportFields& f) { f.step = SuiteStep::confirm; }); });
    column->addLayout(suiteButtonRow({back, cancel, next}));
    _views->addWidget(_plan);
    next->setFocus();
}

void SuiteImportPreviewStep::redrawChips(const SuiteImportFields&) {
    const auto& t = framework::AppTheme::tokens();
    for (auto* chip : _kindChips->findChildren<QToolButton*>()) {
        const bool selected = chip->property("suiteKind").toString() == _kindFilter;
        chip->setCheckable(true);
        chip->setChecked(selected);
        styleChip(chip, t.scheme.primary, selected, true);
    }
    for (auto* chip : _actionChips->findChildren<QToolButton*>()) {
        const int value = chip->property("suiteAction").toInt();
        const std::optional<SuiteImportAction> action =
            value < 0 ? std::nullopt : std::optional(SuiteImportAction(value));
        const bool selected = action == _actionFilter;
        chip->setCheckable(true);
        chip->setChecked(selected);
        const bool primary = !action || *action == SuiteImportAction::unchanged;
        styleChip(chip, actionColour(action), selected, primary);
    }
}

QString SuiteImportPreviewStep::rowSignature(const SuiteImportFields& fields,
                                             qsizetype index) const {
    const SuiteImportDiffItem& item = fields.diff->items[index];
    return QString::number(index) + (item.selected ? u'+' : u'-') +
           (_expanded.contains(expandKey(item)) ? u'e' : u'c');
}

void SuiteImportPreviewStep::redrawList(const SuiteImportFields& fields) {
    const QList<qsizetype> shown = _filteredItems(fields.diff->items, _kindFilter, _actionFilter);
    _empty->setVisible(shown.isEmpty());
    _list->setVisible(!shown.isEmpty());
    QList<QString> signatures;
    signatures.reserve(shown.size());
    for (qsizetype index : shown) signatures.append(rowSignature(fields, index));
    const auto& entries = _cards->entries();
    bool sameRows = entries.size() == shown.size();
    for (qsizetype i = 0; sameRows && i < shown.size(); ++i)
        sameRows = entries[i].source == shown[i];
    if (!sameRows) {
        QList<framework::KeyedCards::Entry> next;
        next.reserve(shown.size());
        for (qsizetype index : shown) {
            const SuiteImportDiffItem& item = fields.diff->items[index];
            next.append({QString::number(index) + u':' + item.kind + u':' + item.id, 0, 0, index});
        }
        _cards->setEntries(std::move(next));
    } else {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (_signatures.value(i) != signatures[i]) _cards->touch(int(i));
        }
    }
    _signatures = std::move(signatures);
}

void SuiteImportPreviewStep::setSelected(std::optional<qsizetype> index, bool selected) {
    _state->update([index, selected](SuiteImportFields& f) {
        if (!f.diff) return;
        for (qsizetype i = 0; i < f.diff->items.size(); ++i) {
            SuiteImportDiffItem& item = f.diff->items[i];
            if (item.action != SuiteImportAction::conflict) continue;
            if (!index || *index == i) item.selected = selected;
        }
    });
}

QWidget* SuiteImportPreviewStep::buildRow(qsizetype index) {
    const SuiteImportFields& fields = _state->fields();
    if (!fields.diff || index < 0 || index >= fields.diff->items.size()) return new QWidget();
    const SuiteImportDiffItem& item = fields.diff->items[index];
    return isPolicyKind(item.kind) ? buildPolicyRow(item) : buildPackageRow(item, index);
}

QWidget* SuiteImportPreviewStep::buildPackageRow(const SuiteImportDiffItem& item, qsizetype index) {
    const auto& t = framework::AppTheme::tokens();
    auto* rowWidget = new QWidget();
    rowWidget->setObjectName(QStringLiteral("suiteRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(actionIcon(item.action, rowWidget), 0, Qt::AlignTop);
    row->addWidget(tag(item.kind, t.scheme.surfaceContainerHigh, rowWidget), 0, Qt::AlignTop);
    if (item.groupId && !item.groupId->isEmpty()) {
        const auto group = framework::HarnessPackageGroup::fromId(item.groupId);
        row->addWidget(tag(group ? framework::HarnessPackageGroup::label(*group) : *item.groupId,
                           t.scheme.primaryContainer, rowWidget),
                       0, Qt::AlignTop);
    }
    auto* text = new QVBoxLayout();
    text->setSpacing(2);
    auto* key = new framework::ElidedLabel(QString(), 1, rowWidget);
    key->setObjectName(QStringLiteral("suiteKey"));
    key->setFont(QFont(QStringLiteral("monospace")));
    key->setFullText(item.id);
    key->setToolTip(item.id.toHtmlEscaped());
    text->addWidget(key);
    if (item.action == SuiteImportAction::upgrade && item.existingVersion && item.incomingVersion) {
        QLabel* versions = suiteLabel(
            u'v' + *item.existingVersion + QStringLiteral(" → v") + *item.incomingVersion,
            rowWidget, t.kit.blue);
        versions->setObjectName(QStringLiteral("suiteUpgradeVersions"));
        text->addWidget(versions);
    }
    if (item.action == SuiteImportAction::conflict && item.conflictReason) {
        for (const QString& line : item.conflictReason->split(u'\n')) {
            QLabel* detail = suiteLabel(line, rowWidget, t.kit.orange);
            detail->setObjectName(QStringLiteral("suiteDetail"));
            detail->setWordWrap(true);
            text->addWidget(detail);
        }
    }
    row->addLayout(text, 1);
    if (item.incomingVersion && item.action != SuiteImportAction::upgrade) {
        QLabel* version =
            suiteLabel(u'v' + *item.incomingVersion, rowWidget, t.scheme.onSurfaceVariant);
        version->setObjectName(QStringLiteral("suiteNewVersion"));
        row->addWidget(version, 0, Qt::AlignTop);
    }
    if (item.action == SuiteImportAction::conflict) {
        const auto toggle = [&](const QString& label, const QString& name, bool on,
                                const QColor& fill) {
            auto* button = new QToolButton(rowWidget);
            button->setObjectName(name);
            button->setText(label);
            button->setCheckable(true);
            button->setChecked(on);
            button->setStyleSheet(
                on ? QStringLiteral("QToolButton { background: %1; color: %2; padding: 2px 8px; }")
                         .arg(fill.name(), t.kit.white.name())
                   : QStringLiteral("QToolButton { padding: 2px 8px; }"));
            return button;
        };
        QToolButton* overwrite = toggle(QStringLiteral("覆盖"), QStringLiteral("suiteOverwrite"),
                                        item.selected, t.kit.orange);
        QToolButton* skip = toggle(QStringLiteral("跳过"), QStringLiteral("suiteSkip"),
                                   !item.selected, t.scheme.primary);
        connect(
            overwrite, &QToolButton::clicked, this, [this, index] { setSelected(index, true); },
            Qt::QueuedConnection);
        // Queued: the row's card is rebuilt by the change, its button with it.
        connect(
            skip, &QToolButton::clicked, this, [this, index] { setSelected(index, false); },
            Qt::QueuedConnection);
        auto* pair = new QHBoxLayout();
        pair->setSpacing(0);
        pair->addWidget(overwrite);
        pair->addWidget(skip);
        row->addLayout(pair);
    }
    return rowWidget;
}

QWidget* SuiteImportPreviewStep::buildPolicyRow(const SuiteImportDiffItem& item) {
    const auto& t = framework::AppTheme::tokens();
    const SuiteImportFields& fields = _state->fields();
    const int count = suitePolicyLanguageCount(*fields.manifest, item);
    const QString key = expandKey(item);
    const bool expanded = count > 1 && _expanded.contains(key);
    auto* rowWidget = new QWidget();
    rowWidget->setObjectName(QStringLiteral("suiteRow"));
    auto* column = new QVBoxLayout(rowWidget);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    auto* row = new QHBoxLayout();
    if (count > 1) {
        auto* expander = new QToolButton(rowWidget);
        expander->setObjectName(QStringLiteral("suiteExpand"));
        expander->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        expander->setAutoRaise(true);
        expander->setToolTip(expanded ? QStringLiteral("收起") : QStringLiteral("展开"));
        connect(
            expander, &QToolButton::clicked, this,
            [this, key] {
                if (!_expanded.remove(key)) _expanded.insert(key);
                refresh(_state->fields());
            },
            Qt::QueuedConnection);
        row->addWidget(expander);
    }
    row->addWidget(actionIcon(item.action, rowWidget));
    row->addWidget(
        tag(item.kind == u"globalPolicy" ? QStringLiteral("policy") : QStringLiteral("agent"),
            t.scheme.surfaceContainerHigh, rowWidget));
    auto* name = new framework::ElidedLabel(QString(), 1, rowWidget);
    name->setObjectName(QStringLiteral("suiteKey"));
    name->setFont(QFont(QStringLiteral("monospace")));
    name->setFullText(item.id);
    name->setToolTip(item.id.toHtmlEscaped());
    row->addWidget(name, 1);
    if (count > 1) {
        QLabel* counted = suiteLabel(QString::number(count) + QStringLiteral(" 条"), rowWidget,
                                     t.scheme.onSurfaceVariant);
        counted->setObjectName(QStringLiteral("suiteLangCount"));
        row->addWidget(counted);
    }
    column->addLayout(row);
    if (expanded) {
        const QList<qint64>* types = nullptr;
        if (item.kind == u"globalPolicy") {
            if (const auto* entry = firstGlobalPolicyEntry(*fields.manifest, item.id))
                types = &entry->languageTypes;
        } else if (const auto* entry = firstAgentPolicyEntry(*fields.manifest, item.id)) {
            types = &entry->languageTypes;
        }
        QFont mono(QStringLiteral("monospace"));
        mono.setPointSizeF(mono.pointSizeF() * 0.85);
        for (qsizetype i = 0; types && i < types->size(); ++i) {
            const bool last = i + 1 == types->size();
            QLabel* line = suiteLabel(
                (last ? QStringLiteral("└─ ") : QStringLiteral("├─ ")) + _langLabel(types->at(i)),
                rowWidget, t.scheme.onSurfaceVariant);
            line->setObjectName(QStringLiteral("suiteLangLine"));
            line->setFont(mono);
            line->setContentsMargins(48, 0, 0, 0);
            column->addWidget(line);
        }
    }
    return rowWidget;
}

}  // namespace velmora::suite_import
