#include "velmora/widgets/harness/widgets/harness_policy_list_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/research_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/harness/harness_dialog.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

namespace velmora {

using models::HarnessPolicy;

QColor harnessPolicyTypeColor(const QString& policyType) {
    const auto& s = framework::AppTheme::tokens().scheme;
    if (policyType == QLatin1String("skill"))
        return s.tertiary.isValid() ? s.tertiary : s.secondary;
    if (policyType == QLatin1String("scenario")) return QColor(0x00, 0x96, 0x88);
    if (policyType == QLatin1String("agent")) return s.secondary;
    return s.primary;
}

// One listed policy: a bar while selected, its key and its merchant, priority and status, and a
// menu to copy or delete it. A click selects it for editing.
class PolicyCard : public QFrame {
public:
    explicit PolicyCard(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("policyCard"));
        setAutoFillBackground(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 4, 0);
        row->setSpacing(8);
        _bar = new QFrame(this);
        _bar->setFixedWidth(4);
        _bar->setAutoFillBackground(true);
        row->addWidget(_bar);
        auto* column = new QVBoxLayout();
        column->setContentsMargins(0, 8, 0, 8);
        column->setSpacing(2);
        _title = harnessLabel({}, this);
        _title->setObjectName(QStringLiteral("policyCardTitle"));
        column->addWidget(_title);
        _subtitle = harnessLabel({}, this, framework::AppTheme::tokens().kit.grey600);
        _subtitle->setObjectName(QStringLiteral("policyCardSubtitle"));
        QFont small = _subtitle->font();
        small.setPixelSize(12);
        _subtitle->setFont(small);
        column->addWidget(_subtitle);
        row->addLayout(column, 1);
        _menu = new QToolButton(this);
        _menu->setObjectName(QStringLiteral("policyCardMenu"));
        _menu->setText(QStringLiteral("⋯"));
        _menu->setToolTip(QStringLiteral("更多"));
        _menu->setAutoRaise(true);
        _menu->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(_menu);
        _copy = menu->addAction(QStringLiteral("复制为新策略"));
        _delete = menu->addAction(QStringLiteral("删除"));
        _menu->setMenu(menu);
        row->addWidget(_menu);
        QObject::connect(_copy, &QAction::triggered, this, [this] {
            if (_state) {
                framework::fireAndForget(_state->duplicatePolicyFromList(_policy),
                                         QStringLiteral("harness policy copy"));
            }
        });
        QObject::connect(_delete, &QAction::triggered, this, [this] {
            if (_state) {
                framework::fireAndForget(_state->deletePolicy(_policy),
                                         QStringLiteral("harness policy delete"));
            }
        });
    }

    void bind(HarnessDetailSettingsPageState* state, const HarnessPolicy& policy) {
        _state = state;
        _policy = policy;
        const bool selected = state->selectedPolicy() && state->selectedPolicy()->id == policy.id;
        const QColor colour = harnessPolicyTypeColor(state->policyType());
        const auto& t = framework::AppTheme::tokens();
        _title->setText(policy.policyKey.value_or(QStringLiteral("-")));
        QFont titleFont = _title->font();
        titleFont.setBold(selected);
        _title->setFont(titleFont);
        framework::setTextColour(_title, selected ? colour : t.scheme.onSurface);
        _subtitle->setText(
            QStringLiteral("商户：") + policy.merchant.value_or(QStringLiteral("未设置")) +
            QStringLiteral("  ·  优先级：") + QString::number(policy.priority.value_or(0)) +
            QStringLiteral("  ·  状态：") + QString::number(policy.status.value_or(0)));
        QPalette barPalette = _bar->palette();
        barPalette.setColor(QPalette::Window, selected ? colour : Qt::transparent);
        _bar->setPalette(barPalette);
        QColor faint = colour;
        faint.setAlphaF(0.06);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, selected ? faint : t.scheme.surface);
        setPalette(palette);
    }

    void reset() { _state = nullptr; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && _state) {
            framework::fireAndForget(_state->selectPolicyForEdit(_policy),
                                     QStringLiteral("harness policy select"));
        }
    }

private:
    HarnessDetailSettingsPageState* _state = nullptr;
    HarnessPolicy _policy;
    QFrame* _bar;
    QLabel* _title;
    QLabel* _subtitle;
    QToolButton* _menu;
    QAction* _copy;
    QAction* _delete;
};

class PolicyCardDelegate : public framework::VirtualListDelegate {
public:
    explicit PolicyCardDelegate(HarnessPolicyListPanel* panel) : _panel(panel) {}
    QWidget* createWidget(int, QWidget* parent) override { return new PolicyCard(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        static_cast<PolicyCard*>(widget)->bind(_panel->state(),
                                               _panel->model()->record(index.row()));
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<PolicyCard*>(widget)->reset();
    }
    int estimateHeight(const QModelIndex&, int) const override { return 56; }

private:
    HarnessPolicyListPanel* _panel;
};

HarnessPolicyListPanel::HarnessPolicyListPanel(HarnessDetailSettingsPageState* state,
                                               QWidget* parent)
    : QWidget(parent),
      _state(state),
      _model(new HarnessPolicyListModel(this)),
      _delegate(std::make_unique<PolicyCardDelegate>(this)) {
    setObjectName(QStringLiteral("policyListPanel"));
    const auto& t = framework::AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* selector = new QHBoxLayout();
    QLabel* title = harnessLabel(QStringLiteral("策略列表"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    selector->addWidget(title);
    selector->addStretch(1);
    for (const auto& [type, label] :
         {std::pair{"plugin", "Plugin"}, std::pair{"skill", "Skill"},
          std::pair{"scenario", "Scenario"}, std::pair{"agent", "Agent"}}) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("policyType_") + QString::fromLatin1(type));
        button->setAutoDefault(false);
        button->setProperty("typeLabel", QString::fromLatin1(label));
        const QString value = QString::fromLatin1(type);
        connect(button, &QPushButton::clicked, this, [this, value] {
            framework::fireAndForget(_state->switchPolicyType(value),
                                     QStringLiteral("harness policy type"));
        });
        selector->addWidget(button);
        _typeButtons.append({value, button});
    }
    column->addLayout(selector);
    _filter = new QLineEdit(this);
    _filter->setObjectName(QStringLiteral("policyFilter"));
    harnessFieldBox(_filter);
    _filter->setPlaceholderText(QStringLiteral("按 policyKey 过滤"));
    _filter->addAction(framework::kitIcon(QStringLiteral("search"), t.kit.grey600, 16),
                       QLineEdit::LeadingPosition);
    connect(_filter, &QLineEdit::textEdited, this,
            [this](const QString& text) { _state->editPolicyFilter(text); });
    column->addWidget(_filter);
    _list = new framework::VirtualListView(this);
    _list->setObjectName(QStringLiteral("policyList"));
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    column->addWidget(_list, 1);

    connect(_state, &HarnessDetailSettingsPageState::dataLoaded, this, [this] {
        syncTypes();
        syncList();
    });
    connect(_state, &HarnessDetailSettingsPageState::filterChanged, this, [this] {
        if (_filter->text() != _state->policyFilterText()) {
            _filter->setText(_state->policyFilterText());
        }
        syncList();
    });
    connect(_state, &HarnessDetailSettingsPageState::draftChanged, _model,
            &HarnessPolicyListModel::touchAll);
    syncTypes();
    syncList();
}

HarnessPolicyListPanel::~HarnessPolicyListPanel() {
    // The view hands its widgets back through the delegate while it is destroyed.
    delete _list;
}

void HarnessPolicyListPanel::syncTypes() {
    for (const auto& [type, button] : _typeButtons) {
        const bool selected = type == _state->policyType();
        const QColor colour = harnessPolicyTypeColor(type);
        button->setText(button->property("typeLabel").toString() + QStringLiteral("  ") +
                        QString::number(_state->policyCount(type)));
        QColor tint = colour;
        tint.setAlphaF(0.12);
        // Its own border would hide the theme's focus ring; the ring's wider border takes a
        // pixel of the padding, so that focusing it moves nothing.
        const QString highlight =
            QStringLiteral(
                "QPushButton { background: %1; border: 1px solid %2; color: %2; "
                "font-weight: bold; border-radius: 6px; padding: 4px 10px; } "
                "QPushButton:focus { %3 padding: 3px 9px; }")
                .arg(tint.name(QColor::HexArgb), colour.name(),
                     framework::focusRingBorder(framework::AppTheme::tokens()));
        // Each button is as large as the larger of its two looks, so that selecting another
        // type moves no button under the pointer.
        button->setStyleSheet(highlight);
        const QSize highlighted = button->sizeHint();
        button->setStyleSheet(QString());
        // Never smaller: measured while focused, a plain button drops the style's minimum width.
        button->setMinimumSize(
            highlighted.expandedTo(button->sizeHint()).expandedTo(button->minimumSize()));
        if (selected) button->setStyleSheet(highlight);
    }
}

void HarnessPolicyListPanel::syncList() { _model->setRecords(_state->filteredPolicies()); }

}  // namespace velmora
