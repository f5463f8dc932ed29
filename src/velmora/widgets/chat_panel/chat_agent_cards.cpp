#include "velmora/widgets/chat_panel/chat_agent_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "framework/constants/res_icons.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/chat_panel/chat_panel_detail.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

namespace {

constexpr int kSelectMs = 150;

// One card; its selection fades in and out over kSelectMs.
class AgentCard : public QWidget {
public:
    AgentCard(const ChatAgentCards::Card& card, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), _card(card), _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(200);
        const auto& tokens = framework::AppTheme::tokens();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        auto* top = new QHBoxLayout;
        _icon = new QLabel(this);
        _icon->setFixedSize(32, 32);
        _icon->setAlignment(Qt::AlignCenter);
        auto* name = new QLabel(card.name, this);
        name->setTextFormat(Qt::PlainText);
        QFont font = name->font();
        font.setWeight(QFont::DemiBold);
        name->setFont(font);
        top->addWidget(_icon);
        top->addWidget(name, 1);
        column->addLayout(top);
        if (!card.description.isEmpty()) {
            auto* description = new QLabel(card.description, this);
            description->setTextFormat(Qt::PlainText);
            description->setWordWrap(true);
            description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2);
            QPalette palette = description->palette();
            palette.setColor(QPalette::WindowText, tokens.scheme.onSurfaceVariant);
            description->setPalette(palette);
            column->addWidget(description);
        }
        _fade.setDuration(kSelectMs);
        connect(&_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
        _level = card.selected ? 1.0 : 0.0;
        paintIcon();
    }

    void setCard(const ChatAgentCards::Card& card) {
        const bool was = _card.selected;
        _card = card;
        paintIcon();
        if (was == card.selected) return;
        _fade.stop();
        _fade.setStartValue(_level);
        _level = card.selected ? 1.0 : 0.0;
        _fade.setEndValue(_level);
        _fade.start();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap();
    }
    void paintEvent(QPaintEvent*) override {
        const auto& tokens = framework::AppTheme::tokens();
        const double level =
            _fade.state() == QAbstractAnimation::Running ? _fade.currentValue().toDouble() : _level;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = tokens.scheme.primary;
        fill.setAlphaF(0.08 * level);
        p.setBrush(fill);
        p.setPen(
            QPen(level > 0.5 ? tokens.scheme.primary : tokens.scheme.outlineVariant, 1 + level));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }

private:
    void paintIcon() {
        const auto& tokens = framework::AppTheme::tokens();
        const QColor tile = _card.selected ? tokens.scheme.primary : _card.accent;
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QColor back = tile;
        if (!_card.selected) back.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(0, 0, 32, 32), 8, 8);
        p.drawPixmap(
            6, 6,
            framework::kitIconPixmap(_card.icon, _card.selected ? tokens.kit.white : tile, 20));
        _icon->setPixmap(pixmap);
    }

    ChatAgentCards::Card _card;
    std::function<void()> _onTap;
    QLabel* _icon;
    QVariantAnimation _fade;
    double _level = 0;
};

}  // namespace

ChatAgentCards::ChatAgentCards(std::function<void(const QString&)> onSelect, QWidget* parent)
    : QWidget(parent), _onSelect(std::move(onSelect)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
}

QList<ChatAgentCards::Card> ChatAgentCards::cardsFor(
    const QMap<QString, models::HarnessAgentPolicy>& policies,
    const QList<VelmicAgent>& visibleAgents, const std::optional<QString>& selectedAgentId) {
    QHash<QString, const VelmicAgent*> byId;
    for (const VelmicAgent& agent : visibleAgents) {
        if (!agent.hidden) byId.insert(agent.id, &agent);
    }
    QList<Card> cards;
    for (const models::HarnessAgentPolicy& policy : policies) {
        const VelmicAgent* agent = byId.value(policy.agentId);
        if (!agent) continue;
        Card card;
        card.agentId = policy.agentId;
        card.name =
            policy.agentName && !policy.agentName->isEmpty() ? *policy.agentName : agent->name;
        card.description = agent->description;
        card.icon = framework::ResIcons::iconName(framework::ResIcons::fromValue(policy.icon));
        card.accent = _parseAgentColor(agent->color);
        card.selected = selectedAgentId == policy.agentId;
        cards.append(std::move(card));
    }
    return cards;
}

void ChatAgentCards::setCards(const QList<Card>& cards) {
    const bool sameAgents = [&] {
        if (cards.size() != _cards.size()) return false;
        for (int i = 0; i < cards.size(); ++i) {
            if (cards[i].agentId != _cards[i].agentId) return false;
        }
        return true;
    }();
    if (sameAgents) {
        // Only the selection moved: the cards fade to their new look.
        _cards = cards;
        for (int i = 0; i < cards.size(); ++i) {
            static_cast<AgentCard*>(layout()->itemAt(i)->widget())->setCard(cards[i]);
        }
        setVisible(!cards.isEmpty());
        return;
    }
    _cards = cards;
    QLayout* row = layout();
    discardLayoutItems(row);
    for (int i = 0; i < cards.size(); ++i) {
        row->addWidget(new AgentCard(
            cards[i], [this, i] { activate(i); }, this));
    }
    setVisible(!cards.isEmpty());
}

void ChatAgentCards::activate(int index) {
    if (index >= 0 && index < _cards.size() && _onSelect) _onSelect(_cards[index].agentId);
}

}  // namespace velmora
