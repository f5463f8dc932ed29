#include "velmora/widgets/input/widgets/agent_selector_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/constants/res_icons.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "velmora/services/harness_store.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/widgets/chat_panel/chat_panel_detail.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/input/widgets/agent_selector_colors.h"
#include "velmora/widgets/input/widgets/agent_selector_rules.h"
#include "velmora/widgets/input/widgets/picker_row.h"

namespace velmora {

namespace {

QString agentPolicyIcon(const models::HarnessAgentPolicy* policy) {
    const QString name = framework::ResIcons::iconName(
        framework::ResIcons::fromValue(policy ? policy->icon : std::nullopt));
    return framework::isKitIconName(name) ? name : QStringLiteral("smart_toy");
}

// One agent row; its focus is shown by the focus ring.
class AgentListItem : public PickerRow {
public:
    AgentListItem(const VelmicAgent& agent, bool selected, bool autoMode,
                  const models::HarnessAgentPolicy* policy, std::function<void()> onTap,
                  QWidget* parent)
        : PickerRow(std::move(onTap), parent) {
        const framework::ColorScheme& scheme = chatScheme();
        const QColor color = _parseAgentColor(agent.color);
        const QColor accent = autoMode ? autoGreen() : scheme.primary;
        setObjectName(QStringLiteral("agentListItem"));
        setProperty("agentId", agent.id);
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const QString focusRing = QStringLiteral("#agentListItem:focus{border:3px solid %1;}")
                                      .arg(cssColor(framework::AppTheme::tokens().focusRing));
        setStyleSheet((selected
                           ? QStringLiteral("#agentListItem{background:%1;border:2px solid %2;"
                                            "border-radius:12px;}")
                                 .arg(cssColor(withAlpha(accent, 0.08)), cssColor(accent))
                           : QStringLiteral("#agentListItem{background:%1;border:1px solid %2;"
                                            "border-radius:12px;}")
                                 .arg(cssColor(scheme.surface), cssColor(scheme.outlineVariant))) +
                      focusRing);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);

        auto* tile = new QLabel(this);
        tile->setFixedSize(40, 40);
        tile->setAlignment(Qt::AlignCenter);
        tile->setStyleSheet(
            selected ? QStringLiteral("background:%1;border-radius:10px;").arg(cssColor(color))
                     : QStringLiteral("background:%1;border:1px solid %2;border-radius:10px;")
                           .arg(cssColor(withAlpha(color, 0.1)), cssColor(withAlpha(color, 0.3))));
        tile->setPixmap(framework::kitIconPixmap(agentPolicyIcon(policy),
                                                 selected ? QColor(Qt::white) : color, 22,
                                                 devicePixelRatioF()));
        row->addWidget(tile, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        const QString policyName = policy ? policy->agentName.value_or(QString()) : QString();
        auto* name =
            new framework::ElidedLabel(policyName.isEmpty() ? agent.name : policyName, 1, this);
        name->setObjectName(QStringLiteral("agentName"));
        QFont font = name->font();
        font.setWeight(QFont::DemiBold);
        name->setFont(font);
        if (selected) name->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(accent)));
        texts->addWidget(name);
        if (!agent.description.isEmpty()) {
            auto* description = new framework::ElidedLabel(agent.description, 2, this);
            description->setObjectName(QStringLiteral("agentDescription"));
            description->setStyleSheet(
                QStringLiteral("color:%1;font-size:12px;").arg(cssColor(scheme.onSurfaceVariant)));
            texts->addWidget(description);
        }
        row->addLayout(texts, 1);
        if (selected) {
            auto* check = new QLabel(this);
            check->setObjectName(QStringLiteral("agentSelectedCheck"));
            check->setPixmap(framework::kitIconPixmap(QStringLiteral("check_circle"), accent, 22,
                                                      devicePixelRatioF()));
            row->addWidget(check);
        }
    }
};

}  // namespace

AgentSelectorSheetBody::AgentSelectorSheetBody(std::shared_ptr<AgentExecutionStore> store,
                                               QMap<QString, models::HarnessAgentPolicy> policies,
                                               QWidget* parent)
    : QWidget(parent), _store(std::move(store)), _policies(std::move(policies)) {
    setObjectName(QStringLiteral("agentSelectorSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(_store.get(), &AgentExecutionStore::isAutoModeChanged, this,
            &AgentSelectorSheetBody::render);
    connect(_store.get(), &AgentExecutionStore::selectedBuiltinAgentChanged, this,
            &AgentSelectorSheetBody::render);
    render();
}

void AgentSelectorSheetBody::render() {
    const framework::ColorScheme& scheme = chatScheme();
    // Re-rendered from within a tap on the old content: it goes once the event is done.
    if (_content) {
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    layout()->addWidget(_content);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(20, 4, 20, 12);
    column->setSpacing(12);
    const bool autoMode = _store->isAutoMode();

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    auto* tile = new QLabel(_content);
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;")
                            .arg(cssColor(withAlpha(scheme.primary, 0.12))));
    tile->setPixmap(framework::kitIconPixmap(QStringLiteral("smart_toy"), scheme.primary, 20,
                                             devicePixelRatioF()));
    header->addWidget(tile);
    auto* title = new QLabel(QStringLiteral("选择智能体"), _content);
    QFont font = title->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    header->addWidget(title, 1);
    auto* toggle = new QPushButton(QStringLiteral("Auto"), _content);
    toggle->setObjectName(QStringLiteral("agentAutoSwitch"));
    toggle->setCheckable(true);
    toggle->setChecked(autoMode);
    toggle->setCursor(Qt::PointingHandCursor);
    const QColor ink = autoMode ? QColor(Qt::white) : scheme.onSurfaceVariant;
    toggle->setIcon(framework::kitIcon(QStringLiteral("auto_awesome"), ink, 14));
    toggle->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                       "border-radius:14px;padding:5px 12px;font-weight:600;}")
            .arg(cssColor(autoMode ? autoGreen() : scheme.surfaceContainerHigh), cssColor(ink)));
    connect(toggle, &QPushButton::clicked, this, [this] { _store->toggleAutoMode(); });
    header->addWidget(toggle);
    column->addLayout(header);

    if (autoMode) {
        auto* banner = new QFrame(_content);
        banner->setObjectName(QStringLiteral("agentAutoBanner"));
        banner->setStyleSheet(QStringLiteral("#agentAutoBanner{background:%1;border-radius:8px;}")
                                  .arg(cssColor(withAlpha(autoGreen(), 0.1))));
        auto* line = new QHBoxLayout(banner);
        line->setContentsMargins(10, 8, 10, 8);
        auto* info = new QLabel(banner);
        info->setPixmap(framework::kitIconPixmap(QStringLiteral("info_outline"), autoGreenDark(),
                                                 16, devicePixelRatioF()));
        line->addWidget(info, 0, Qt::AlignTop);
        auto* text = plainTextLabel(
            QStringLiteral("Auto 模式已开启，系统将根据输入自动选择最合适的 Agent"), banner, false);
        text->setObjectName(QStringLiteral("agentAutoBannerText"));
        text->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(autoGreenDark())));
        line->addWidget(text, 1);
        column->addWidget(banner);
    }

    QScrollArea* scroll = pickerScrollArea(_content);
    auto* body = new QWidget();
    body->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    const std::optional<VelmicAgent>& selected = _store->selectedBuiltinAgent();
    _focusRow = nullptr;
    for (const VelmicAgent& agent :
         resolveAgentPickerAgents(*_store->agentRegistry(), _store->pickerAgentIds)) {
        const auto policy = _policies.constFind(agent.id);
        const QString id = agent.id;
        auto* item = new AgentListItem(
            agent, selected && selected->id == id, autoMode,
            policy == _policies.constEnd() ? nullptr : &*policy,
            [this, id] {
                _store->selectBuiltinAgent(id);
                Q_EMIT agentChosen();
            },
            body);
        if (!_focusRow || (selected && selected->id == id)) _focusRow = item;
        list->addWidget(item);
    }
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // A re-render from the keyboard (the Auto switch) keeps the keyboard in the sheet.
    if (isVisible()) focusSelectedRow();
}

void AgentSelectorSheetBody::focusSelectedRow() {
    if (_focusRow) _focusRow->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> showAgentSelectorSheet(QWidget* context, std::shared_ptr<AgentExecutionStore> store,
                                     const HarnessStore* harness) {
    if (!context || !store) co_return;
    QMap<QString, models::HarnessAgentPolicy> policies;
    if (harness) policies = harness->agentPolicies();
    auto* body = new AgentSelectorSheetBody(std::move(store), std::move(policies));
    QPointer<framework::BottomSheetOverlay> sheet = framework::BottomSheetOverlay::open(
        context, body, {.initial = 0.55, .minimum = 0.3, .maximum = 0.8});
    QObject::connect(body, &AgentSelectorSheetBody::agentChosen, sheet,
                     [sheet] { sheet->close(); });
    body->focusSelectedRow();
    framework::endWith(context, sheet, [sheet] { sheet->close(); });
    co_await framework::signalOrGone(sheet.data(), &framework::BottomSheetOverlay::closed);
}

}  // namespace velmora
