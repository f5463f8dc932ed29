#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "velmora/widgets/ui_document_view/scenario_ui_shadow_painter.h"

namespace velmora {

ScenarioSduiCard::ScenarioSduiCard(Look look, QWidget* parent)
    : QFrame(parent), _look(std::move(look)) {
    const QMarginsF reach = ScenarioUiShadowPainter::extent(_look.shadows);
    setContentsMargins(qCeil(reach.left()), qCeil(reach.top()), qCeil(reach.right()),
                       qCeil(reach.bottom()));
}

void ScenarioSduiCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(contentsRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!_look.shadows.isEmpty())
        ScenarioUiShadowPainter::paint(painter, box, _look.radius, _look.shadows);
    QPainterPath path;
    path.addRoundedRect(box, _look.radius, _look.radius);
    if (_look.background.isValid() && _look.backgroundEnd.isValid()) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, _look.background);
        gradient.setColorAt(1, _look.backgroundEnd);
        painter.fillPath(path, gradient);
    } else if (_look.background.isValid()) {
        painter.fillPath(path, _look.background);
    }
    if (_look.border.isValid() && _look.border.alpha() > 0) {
        painter.setPen(QPen(_look.border, 1));
        painter.drawPath(path);
    }
}

}  // namespace velmora
