#pragma once

#include <QColor>
#include <QFrame>
#include <QList>

#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

// A rounded box that paints its own fill, border and token shadows (no style sheet, no graphics
// effect), keeping room for the shadows outside the box. Children go into its layout.
class ScenarioSduiCard : public QFrame {
    Q_OBJECT
public:
    struct Look {
        QColor background;
        // When valid, the fill runs diagonally from `background` (top left) to this colour.
        QColor backgroundEnd;
        QColor border;
        qreal radius = 0;
        QList<ScenarioUiShadow> shadows;
    };
    ScenarioSduiCard(Look look, QWidget* parent);

    const Look& look() const { return _look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look _look;
};

}  // namespace velmora
