#pragma once

#include <QColor>
#include <QString>

#include "quintarel/widgets/hub/hub_category_style.h"

class QLabel;
class QWidget;

namespace quintarel {

// Plain text (never rich text: hub texts come from the server) at a pixel size and weight.
QLabel* hubText(const QString& text, int pixelSize, const QColor& color, int weight,
                QWidget* parent);
// A square tile of the style's colour at `alpha` with its icon centred; fixed size.
QLabel* hubIconTile(const HubStyle& style, int tileSize, int iconSize, int radius, double alpha,
                    QWidget* parent);
void setHubIconTile(QLabel* tile, const HubStyle& style, int iconSize, int radius, double alpha);
// A rounded box of the colour at `alpha` holding the text in the colour.
QLabel* hubPill(const QString& text, const QColor& color, double alpha, int pixelSize, int weight,
                int radius, QWidget* parent);
void setHubPill(QLabel* pill, const QString& text, const QColor& color, double alpha, int pixelSize,
                int weight, int radius);
// A kit icon as a fixed-size label.
QLabel* hubIcon(const QString& icon, const QColor& color, int size, QWidget* parent);

}  // namespace quintarel
