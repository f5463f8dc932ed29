#include "velmora/widgets/input/widgets/agent_selector_chip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/input/widgets/agent_selector_colors.h"
#include "velmora/widgets/input/widgets/agent_selector_rules.h"

namespace velmora {

AgentSelectorChip::AgentSelectorChip(std::shared_ptr<AgentExecutionStore> store, bool compact,
                                     QWidget* parent)
    : QAbstractButton(parent), _compact(compact) {
    setObjectName(QStringLiteral("agentSelectorChip"));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it from the field; Space or Enter opens the sheet.
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(5);
    _icon = new QLabel(this);
    row->addWidget(_icon);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("agentChipLabel"));
    _label->setTextFormat(Qt::PlainText);
    _label->setMaximumWidth(140);
    row->addWidget(_label);
    _auto = new QLabel(QStringLiteral("AUTO"), this);
    _auto->setObjectName(QStringLiteral("agentChipAutoBadge"));
    _auto->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:4px;"
                                        "padding:0 4px;font-size:9px;font-weight:700;")
                             .arg(cssColor(autoGreen())));
    row->addWidget(_auto);
    _chevron = new QLabel(this);
    row->addWidget(_chevron);
    setStore(std::move(store));
}

void AgentSelectorChip::setStore(std::shared_ptr<AgentExecutionStore> store) {
    if (_store == store) return;
    if (_store) disconnect(_store.get(), nullptr, this, nullptr);
    _store = std::move(store);
    if (_store) {
        for (auto signal : {&AgentExecutionStore::isAutoModeChanged,
                            &AgentExecutionStore::lastAutoSelectedAgentIdChanged,
                            &AgentExecutionStore::selectedBuiltinAgentChanged})
            connect(_store.get(), signal, this, &AgentSelectorChip::refresh);
    }
    refresh();
}

void AgentSelectorChip::setCompact(bool compact) {
    if (_compact == compact) return;
    _compact = compact;
    refresh();
}

void AgentSelectorChip::keyPressEvent(QKeyEvent* event) {
    if (!framework::clickOnEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
}

QString AgentSelectorChip::label() const { return _store ? agentChipLabel(*_store) : QString(); }

QSize AgentSelectorChip::sizeHint() const { return layout()->sizeHint(); }

void AgentSelectorChip::refresh() {
    const framework::ColorScheme& scheme = chatScheme();
    const bool autoMode = _store && _store->isAutoMode();
    const qreal dpr = devicePixelRatioF();
    _icon->setPixmap(framework::kitIconPixmap(
        autoMode ? QStringLiteral("auto_awesome") : QStringLiteral("smart_toy"),
        autoMode ? autoGreen() : scheme.primary, 16, dpr));
    const QString text = label();
    _label->setText(fontMetrics().elidedText(text, Qt::ElideRight, _label->maximumWidth()));
    _label->setStyleSheet(QStringLiteral("color:%1;font-size:12px;")
                              .arg(cssColor(autoMode ? autoGreenDark() : scheme.onSurface)));
    setToolTip(text.toHtmlEscaped());
    _label->setVisible(!_compact);
    _auto->setVisible(!_compact && autoMode);
    _chevron->setVisible(!_compact);
    _chevron->setPixmap(
        framework::kitIconPixmap(QStringLiteral("expand_more"), scheme.onSurfaceVariant, 14, dpr));
    updateGeometry();
    update();
}

void AgentSelectorChip::paintEvent(QPaintEvent*) {
    const framework::ColorScheme& scheme = chatScheme();
    const bool autoMode = _store && _store->isAutoMode();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        p.setPen(QPen(framework::AppTheme::tokens().focusRing, 2));
    } else {
        p.setPen(QPen(autoMode ? autoGreen() : scheme.outlineVariant, 1));
    }
    p.setBrush(autoMode ? withAlpha(autoGreen(), underMouse() ? 0.18 : 0.1)
                        : (underMouse() ? scheme.surfaceContainerHigh : scheme.surfaceContainer));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace velmora
