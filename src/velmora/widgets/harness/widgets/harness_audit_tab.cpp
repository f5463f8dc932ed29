#include "velmora/widgets/harness/widgets/harness_audit_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/focus_place.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/tab_order.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/harness_settings_utils.h"
#include "velmora/widgets/harness/widgets/harness_toggle_card.h"

namespace velmora {

namespace {

using framework::Json;
using models::HarnessAuditLog;

constexpr int kAuditDepthCap = 64;
// Beside a long key, a value keeps the width of this many characters.
constexpr int kValueKeptChars = 16;

QString auditValueText(const Json& value, int depth) {
    if (depth > kAuditDepthCap) return QStringLiteral("…");
    if (value.is_null()) return QStringLiteral("null");
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    if (value.is_object()) {
        QStringList parts;
        for (auto it = value.begin(); it != value.end(); ++it) {
            parts << framework::json::utf8Text(it.key()) + QStringLiteral(": ") +
                         auditValueText(it.value(), depth + 1);
        }
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    if (value.is_array()) {
        QStringList parts;
        for (const Json& item : value) parts << auditValueText(item, depth + 1);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    return QString::fromStdString(value.dump());
}

bool auditMapPresent(const std::optional<Json>& map) {
    return map && map->is_object() && !map->empty();
}

// A selected filter chip in the secondary container colours, as large as an unselected one; its
// style sheet draws the focus ring the style no longer does for it.
void markSelectedChip(QToolButton* chip) {
    const auto& t = framework::AppTheme::tokens();
    const QSize size = chip->sizeHint();
    chip->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2;"
                                       " border-radius: 3px; color: %3; }"
                                       " QToolButton:focus { border: 2px solid %4; }")
                            .arg(t.scheme.secondaryContainer.name(), t.scheme.secondary.name(),
                                 t.scheme.onSecondaryContainer.name(), t.focusRing.name()));
    chip->setFixedSize(size);
}

QString auditUpper(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text->toUpper() : QStringLiteral("-");
}

}  // namespace

// One audit entry; with snapshots a click, Enter or Space opens and closes it.
class AuditLogCard : public HarnessToggleCard {
public:
    explicit AuditLogCard(QWidget* parent) : HarnessToggleCard(parent) {
        setObjectName(QStringLiteral("auditLogCard"));
        _outer = new QVBoxLayout(this);
        _outer->setContentsMargins(10, 8, 10, 8);
    }

    void bind(HarnessAuditLogModel* model, int row) {
        _model = model;
        _row = row;
        // The content is rebuilt whole: a row's nested layouts do not own their labels.
        delete _body;
        _body = new QWidget(this);
        _column = new QVBoxLayout(_body);
        _column->setContentsMargins(0, 0, 0, 0);
        _outer->addWidget(_body);
        const HarnessAuditLog& entry = model->entry(row);
        const bool expanded = model->isExpanded(row);
        const bool snapshots = HarnessAuditTab::hasSnapshots(entry);
        const auto& t = framework::AppTheme::tokens();
        auto* top = new QHBoxLayout();
        QLabel* module = harnessLabel(auditUpper(entry.module), _body);
        module->setObjectName(QStringLiteral("auditModuleBadge"));
        QLabel* action = harnessLabel(auditUpper(entry.action), _body, t.scheme.onPrimaryContainer);
        action->setObjectName(QStringLiteral("auditActionBadge"));
        top->addWidget(module);
        top->addWidget(action);
        top->addStretch(1);
        const QString who =
            entry.operatorName && !entry.operatorName->isEmpty()
                ? *entry.operatorName
                : (entry.operatorId ? QString::number(*entry.operatorId) : QStringLiteral("-"));
        QLabel* operatorLabel = harnessLabel(who, _body, t.scheme.onSurfaceVariant);
        operatorLabel->setObjectName(QStringLiteral("auditOperator"));
        top->addWidget(operatorLabel);
        if (snapshots) {
            auto* arrow = new QLabel(_body);
            arrow->setObjectName(QStringLiteral("auditExpandIcon"));
            arrow->setPixmap(framework::kitIconPixmap(
                expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                t.kit.grey, 18));
            top->addWidget(arrow);
        }
        _column->addLayout(top);
        QLabel* time = harnessLabel(HarnessSettingsUtils::formatTimestamp(entry.createdAt), _body,
                                    t.scheme.outline);
        time->setObjectName(QStringLiteral("auditTime"));
        _column->addWidget(time);
        if (entry.remark && !entry.remark->isEmpty()) {
            // Collapsed, two lines and an ellipsis where the remark goes on.
            QLabel* remark = expanded ? harnessWrappedLabel(*entry.remark, _body)
                                      : harnessElidedLabel(*entry.remark, 2, _body);
            remark->setObjectName(QStringLiteral("auditRemark"));
            _column->addWidget(remark);
        }
        if (expanded && snapshots) {
            auto* divider = new QFrame(_body);
            divider->setFrameShape(QFrame::HLine);
            _column->addWidget(divider);
            addSection(QStringLiteral("Before"), entry.before);
            if (auditMapPresent(entry.before) && auditMapPresent(entry.after)) {
                _column->addSpacing(6);
            }
            addSection(QStringLiteral("After"), entry.after);
        }
        setCursor(snapshots ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setToggleable(snapshots);
    }

protected:
    void toggle() override {
        if (_model) _model->toggle(_row);
    }

private:
    void addSection(const QString& title, const std::optional<Json>& map) {
        if (!auditMapPresent(map)) return;
        const bool before = title == u"Before";
        QLabel* heading = harnessLabel(
            title, _body, before ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x38, 0x8E, 0x3C));
        heading->setObjectName(QStringLiteral("auditSectionTitle"));
        QFont semi = heading->font();
        semi.setWeight(QFont::DemiBold);
        heading->setFont(semi);
        _column->addWidget(heading);
        const QFont mono(QStringLiteral("monospace"));
        const QString primary = framework::AppTheme::tokens().scheme.primary.name();
        for (auto it = map->begin(); it != map->end(); ++it) {
            const QString key = framework::json::utf8Text(it.key());
            const QString value = HarnessAuditTab::valueText(it.value());
            auto* row = new QHBoxLayout();
            row->setSpacing(0);
            framework::ElidedLabel* keyLabel = harnessElidedLine(key + QStringLiteral(": "), _body);
            keyLabel->setObjectName(QStringLiteral("auditSectionKey"));
            keyLabel->setFont(mono);
            // Not the palette: the application's style sheet gives labels its own text colour.
            keyLabel->setStyleSheet(QStringLiteral("color: %1;").arg(primary));
            row->addWidget(keyLabel, 0, Qt::AlignTop);
            // Shown whole: a value without breaks (a link, a token) breaks anywhere to fit.
            auto* line = new framework::ElidedLabel(value, std::numeric_limits<int>::max(), _body);
            line->setObjectName(QStringLiteral("auditSectionLine"));
            line->setFont(mono);
            line->setMinimumWidth(line->fontMetrics().averageCharWidth() * kValueKeptChars);
            line->setAccessibleName(key + QStringLiteral(": ") + value);
            row->addWidget(line, 1);
            _column->addLayout(row);
        }
    }

    QVBoxLayout* _outer;
    QWidget* _body = nullptr;
    QVBoxLayout* _column = nullptr;
    HarnessAuditLogModel* _model = nullptr;
    int _row = 0;
};

class AuditLogDelegate : public framework::VirtualListDelegate {
public:
    explicit AuditLogDelegate(HarnessAuditLogModel* model) : _model(model) {}
    QWidget* createWidget(int, QWidget* parent) override { return new AuditLogCard(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<AuditLogCard*>(widget)->bind(_model, index.row());
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex&, int) const override { return 70; }

private:
    HarnessAuditLogModel* _model;
};

void HarnessAuditLogModel::setEntries(QList<HarnessAuditLog> entries) {
    beginResetModel();
    _entries = std::move(entries);
    endResetModel();
}

QString HarnessAuditLogModel::keyOf(int row) const {
    const HarnessAuditLog& e = _entries[row];
    return e.id ? QString::number(*e.id) : QStringLiteral("row-") + QString::number(row);
}

void HarnessAuditLogModel::toggle(int row) {
    const QString key = keyOf(row);
    _expanded[key] = !_expanded.value(key);
    _revisions[key] += 1;
    Q_EMIT dataChanged(index(row), index(row));
}

int HarnessAuditLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant HarnessAuditLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _entries.size()) return {};
    switch (role) {
        case framework::VirtualListView::KeyRole:
            return keyOf(index.row());
        case framework::VirtualListView::RevisionRole:
            return _revisions.value(keyOf(index.row()));
        case framework::VirtualListView::KindRole:
            return 0;
        default:
            return {};
    }
}

HarnessAuditTab::HarnessAuditTab(QWidget* parent)
    : QWidget(parent),
      _model(new HarnessAuditLogModel(this)),
      _delegate(std::make_unique<AuditLogDelegate>(_model)) {
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* header = new QHBoxLayout();
    QLabel* title = harnessLabel(QStringLiteral("审计日志"), this);
    QFont semi = title->font();
    semi.setPointSizeF(semi.pointSizeF() * 1.15);
    semi.setWeight(QFont::DemiBold);
    title->setFont(semi);
    header->addWidget(title);
    _count = harnessLabel({}, this);
    _count->setObjectName(QStringLiteral("auditCountChip"));
    header->addWidget(_count);
    header->addStretch(1);
    _clear = new QToolButton(this);
    _clear->setObjectName(QStringLiteral("auditClearFilters"));
    _clear->setText(QStringLiteral("清除过滤"));
    _clear->setIcon(framework::kitIcon(QStringLiteral("filter_off"), t.scheme.primary, 16));
    _clear->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(_clear, &QToolButton::clicked, this, [this] {
        _module.reset();
        _action.reset();
        redraw();
    });
    header->addWidget(_clear);
    column->addLayout(header);
    column->addWidget(harnessLabel(
        QStringLiteral("记录所有 Harness 管理操作，包括策略变更、发布操作、权限修改等。"), this,
        t.scheme.outline));
    _chips = new QWidget(this);
    new framework::FlowLayout(6, 6, _chips);
    column->addWidget(_chips);
    _empty = harnessLabel({}, this, t.scheme.outline);
    _empty->setObjectName(QStringLiteral("auditEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    column->addWidget(_empty);
    _list = new framework::VirtualListView(this);
    _list->setObjectName(QStringLiteral("auditList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    column->addWidget(_list, 1);
    redraw();
}

HarnessAuditTab::~HarnessAuditTab() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

QString HarnessAuditTab::valueText(const Json& value) { return auditValueText(value, 0); }

bool HarnessAuditTab::hasSnapshots(const HarnessAuditLog& entry) {
    return auditMapPresent(entry.before) || auditMapPresent(entry.after);
}

void HarnessAuditTab::setPage(
    const std::optional<models::HarnessPagedResponse<HarnessAuditLog>>& page) {
    _page = page;
    const QList<HarnessAuditLog> entries = _page ? _page->items : QList<HarnessAuditLog>{};
    const auto present = [&entries](const QString& value, auto field) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const HarnessAuditLog& e) { return (e.*field) == value; });
    };
    if (_module && !present(*_module, &HarnessAuditLog::module)) _module.reset();
    if (_action && !present(*_action, &HarnessAuditLog::action)) _action.reset();
    redraw();
}

void HarnessAuditTab::redraw() {
    const QList<HarnessAuditLog> entries = _page ? _page->items : QList<HarnessAuditLog>{};
    const bool filtering = _module || _action;
    QSet<QString> moduleSet;
    QSet<QString> actionSet;
    QList<HarnessAuditLog> visible;
    for (const HarnessAuditLog& e : entries) {
        if (e.module) moduleSet.insert(*e.module);
        if (e.action) actionSet.insert(*e.action);
        if (_module && e.module != *_module) continue;
        if (_action && e.action != *_action) continue;
        visible.append(e);
    }
    QStringList modules(moduleSet.begin(), moduleSet.end());
    QStringList actions(actionSet.begin(), actionSet.end());
    modules.sort();
    actions.sort();
    const std::optional<qint64> total = _page ? _page->total : std::nullopt;
    _count->setVisible(total.has_value());
    if (total) {
        _count->setText(
            (filtering ? QString::number(visible.size()) + QStringLiteral(" / ") : QString()) +
            QString::number(*total) + QStringLiteral(" 条"));
    }
    // The chips are made anew; the keyboard stays on the one it chose with. "清除过滤" hides
    // once it cleared the filters: the keyboard goes to the first chip, not along the Tab order.
    framework::FocusPlace focus = framework::FocusPlace::among({_chips});
    if (_clear->hasFocus() && !filtering) focus = {QStringLiteral("auditFilterChip"), 0};
    _clear->setVisible(filtering);
    QList<QWidget*> made;
    auto* flow = _chips->layout();
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    const auto& t = framework::AppTheme::tokens();
    const auto chips = [&](const QString& caption, const QStringList& values,
                           std::optional<QString>& filter) {
        if (values.isEmpty()) return;
        flow->addWidget(harnessLabel(caption + u':', _chips, t.scheme.outline));
        for (const QString& value : values) {
            auto* chip = new QToolButton(_chips);
            chip->setObjectName(QStringLiteral("auditFilterChip"));
            chip->setText(value.toUpper());
            chip->setCheckable(true);
            chip->setChecked(filter == value);
            if (filter == value) markSelectedChip(chip);
            connect(chip, &QToolButton::clicked, this, [this, &filter, value] {
                if (filter == value) {
                    filter.reset();
                } else {
                    filter = value;
                }
                redraw();
            });
            flow->addWidget(chip);
            made.append(chip);
        }
    };
    chips(QStringLiteral("模块"), modules, _module);
    chips(QStringLiteral("操作"), actions, _action);
    _chips->setVisible(!modules.isEmpty() || !actions.isEmpty());
    // Made after the list, the chips would come last in the Tab order: they go before it.
    framework::putInTabOrderAfter(_clear, made);
    focus.restore(made);
    _empty->setText(filtering ? QStringLiteral("当前过滤条件下暂无记录")
                              : QStringLiteral("暂无审计日志"));
    _empty->setVisible(visible.isEmpty());
    _list->setVisible(!visible.isEmpty());
    _model->setEntries(visible);
}

}  // namespace velmora
