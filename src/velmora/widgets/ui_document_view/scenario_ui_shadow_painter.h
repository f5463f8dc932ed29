#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>

#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

class QPainter;

namespace velmora {

// Paints the token shadows of a card around its rounded rectangle from nine-patch pictures that
// are blurred once per colour, blur, radius and pixel ratio and then shared by every card: a
// graphics effect per card would render each card offscreen at every paint.
class ScenarioUiShadowPainter {
public:
    // How far the shadows reach beyond the card on each side; a card keeps this much room.
    static QMarginsF extent(const QList<ScenarioUiShadow>& shadows);
    static void paint(QPainter& painter, const QRectF& card, qreal radius,
                      const QList<ScenarioUiShadow>& shadows);
};

}  // namespace velmora
