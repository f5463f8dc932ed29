#include "widgets/agent/agent_card_title.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "widgets/agent/common/card_icons.h"
#include "widgets/agent/common/card_text.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

class IconBadge : public QWidget {
public:
    IconBadge(const QString& icon, QWidget* parent) : QWidget(parent), _icon(icon) {
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x43, 0x8A, 0xFF, 30));
        p.drawRoundedRect(rect(), 8, 8);
        const QPixmap pixmap =
            cardIconPixmap(_icon, QColor(0x43, 0x8A, 0xFF), 20, devicePixelRatioF());
        p.drawPixmap(6, 6, pixmap);
    }

private:
    QString _icon;
};

QToolButton* roundIconButton(const QString& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(QIcon(cardIconPixmap(icon, QColor(0x9E, 0x9E, 0x9E), 18, 2.0)));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 16px; } QToolButton:hover { background: "
        "rgba(0,0,0,20); }"));
    return button;
}

}  // namespace

AgentSchemaActionScope::AgentSchemaActionScope(QWidget* child, QString actionIcon,
                                               std::function<void()> onAction, QWidget* parent)
    : QWidget(parent), _actionIcon(std::move(actionIcon)), _onAction(std::move(onAction)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
}

void AgentSchemaActionScope::setAction(QString actionIcon, std::function<void()> onAction) {
    _actionIcon = std::move(actionIcon);
    _onAction = std::move(onAction);
    Q_EMIT changed();
}

AgentSchemaActionScope* AgentSchemaActionScope::maybeOf(const QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* scope = qobject_cast<AgentSchemaActionScope*>(w)) return scope;
    }
    return nullptr;
}

AgentCardTitle::AgentCardTitle(QString icon, bool copyable, QString title,
                               AgentCardTitleOptions options, QWidget* parent)
    : QWidget(parent), _copyable(copyable), _options(std::move(options)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new IconBadge(icon, this), 0, Qt::AlignVCenter);
    _title = elidedCardLabel(title, cardStyle(16, darkText(), 700), 2, this);
    row->addWidget(_title, 1);
    if (_copyable) {
        _copy = roundIconButton(QStringLiteral("content_copy"), this);
        connect(_copy, &QToolButton::clicked, this, &AgentCardTitle::copy);
        row->addWidget(_copy);
    }
    resolveAction();
}

QString AgentCardTitle::format(const QString& text) { return cardFormat(text); }

void AgentCardTitle::copy() {
    const QString text = format(_options.copyText);
    if (text == QStringLiteral("-")) return;
    QGuiApplication::clipboard()->setText(text);
    framework::Application::toast(QStringLiteral("已复制到剪贴板"));
}

bool AgentCardTitle::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ParentChange && type != QEvent::Show) return QWidget::event(event);
    const bool handled = QWidget::event(event);
    if (_copyable) resolveAction();
    return handled;
}

void AgentCardTitle::resolveAction() {
    AgentSchemaActionScope* scope = _copyable ? AgentSchemaActionScope::maybeOf(this) : nullptr;
    if (scope != _scope) {
        disconnect(_scopeConnection);
        _scope = scope;
        if (_scope) {
            _scopeConnection = connect(_scope, &AgentSchemaActionScope::changed, this,
                                       &AgentCardTitle::resolveAction);
        }
    }
    QString icon = _options.actionIcon;
    std::function<void()> callback = _options.onAction;
    if (icon.isEmpty() && _scope) icon = _scope->actionIcon();
    if (!callback && _scope) callback = _scope->onAction();
    delete _action;
    _action = nullptr;
    if (icon.isEmpty() || !callback) return;
    _action = roundIconButton(icon, this);
    _action->setToolTip(QString());
    connect(_action, &QToolButton::clicked, this, [callback] { callback(); });
    static_cast<QHBoxLayout*>(layout())->addWidget(_action);
}

}  // namespace widgets
