#pragma once

#include <QColor>
#include <QString>

#include "quintarel/widgets/hub/hub_category_style.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;
class QWidget;

namespace framework {
class ElidedLabel;
}

namespace quintarel {

// Plain text (never rich text: hub texts come from the server) at a pixel size and weight, its
// colour given by framework::setTextColour, so it holds on a list's row; a style sheet set on
// the label later replaces it.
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
// Plain text cut with an ellipsis after `lines` lines, coloured as hubText.
framework::ElidedLabel* hubElided(const QString& text, int lines, int pixelSize,
                                  const QColor& color, int weight, QWidget* parent);

// A market card's frame, named `objectName`: white and rounded, outlined blue while it has the
// keyboard, a pointing hand, `height` high and `width` wide unless it takes the full width.
void setUpHubCard(QFrame* card, const QString& objectName, int width, int height, bool fullWidth);
// Whether the event taps a market card: a left button released inside it, Return or Enter.
bool isHubCardTap(const QFrame& card, const QMouseEvent& event);
bool isHubCardTap(const QKeyEvent& event);

// The centred states of a hub list: a spinner; an icon over a title and, smaller, a subtitle
// (hidden while empty); the error (cloud-off, its text as the title, "重试").
struct HubStatePage {
    QWidget* page = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    QPushButton* retry = nullptr;
};
QWidget* hubLoadingPage(QWidget* parent);
HubStatePage hubEmptyPage(const QString& icon, const QString& title, const QString& subtitle,
                          QWidget* parent);
HubStatePage hubErrorPage(QWidget* parent);

}  // namespace quintarel
