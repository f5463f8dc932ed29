#include "widgets/agent/agent_process_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "widgets/agent/agent_process_timeline.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

framework::TextStyle mediumTitle() { return cardStyle(16, darkText(), 500); }

}  // namespace

AgentProcessBar::AgentProcessBar(AgentProcessController* controller,
                                 const QList<models::AgentProcessMessage>* processes,
                                 QWidget* parent)
    : QWidget(parent), _processes(processes) {
    _stack = new QStackedLayout(this);

    _waiting = new QWidget;
    auto* waitingRow = new QHBoxLayout(_waiting);
    waitingRow->setContentsMargins(0, 0, 0, 0);
    waitingRow->setSpacing(10);
    waitingRow->addWidget(cardLabel({}, mediumTitle(), _waiting));
    waitingRow->addWidget(
        new framework::CircularSpinner(16, framework::AppColors::actionColor(), _waiting));
    waitingRow->addStretch(1);
    _stack->addWidget(_waiting);

    _tile = new QWidget;
    auto* tileRow = new QHBoxLayout(_tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(8);
    _icon = new QLabel(_tile);
    _icon->setFixedSize(26, 26);
    tileRow->addWidget(_icon);
    _text = elidedCardLabel({}, mediumTitle(), 1, _tile);
    tileRow->addWidget(_text, 1);
    _stack->addWidget(_tile);

    setController(controller);
    rebuild();
}

void AgentProcessBar::setController(AgentProcessController* controller) {
    if (controller == _controller) return;
    disconnect(_connection);
    _controller = controller;
    if (controller) {
        _connection =
            connect(controller, &AgentProcessController::changed, this, &AgentProcessBar::rebuild);
    }
}

void AgentProcessBar::setProcesses(const QList<models::AgentProcessMessage>* processes) {
    _processes = processes;
    rebuild();
}

void AgentProcessBar::rebuild() {
    std::optional<AgentProcessTimelineEntry> entry;
    if (_processes && !_processes->isEmpty()) {
        entry = AgentProcessTimelinePresenter::fromMessage(_processes->last());
    }
    if (!entry) {
        _stack->setCurrentWidget(_waiting);
        return;
    }
    const QString key = entry->icon + entry->color.name(QColor::HexArgb);
    if (key != _iconKey) {
        _iconKey = key;
        const qreal dpr = devicePixelRatioF();
        QPixmap square(QSize(26, 26) * dpr);
        square.setDevicePixelRatio(dpr);
        square.fill(Qt::transparent);
        QPainter p(&square);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor tint = entry->color;
        tint.setAlphaF(0.12f);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(0, 0, 26, 26), 8, 8);
        p.drawPixmap(QPointF(5, 5), framework::kitIconPixmap(entry->icon, entry->color, 16, dpr));
        p.end();
        _icon->setPixmap(square);
    }
    QString text = entry->title;
    if (entry->detail && !entry->detail->isEmpty()) text += QStringLiteral(" · ") + *entry->detail;
    _text->setFullText(text);
    _text->setToolTip(text.toHtmlEscaped());
    _stack->setCurrentWidget(_tile);
}

bool AgentProcessBar::showsWaiting() const { return _stack->currentWidget() == _waiting; }

QString AgentProcessBar::tileText() const { return showsWaiting() ? QString() : _text->fullText(); }

}  // namespace widgets
