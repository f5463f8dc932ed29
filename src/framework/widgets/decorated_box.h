#pragma once

#include <QColor>
#include <QMargins>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/theme/ui_theme.h"

namespace framework {

class BoxShadowLayer;

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
    static CornerRadii all(double r) { return {r, r, r, r}; }
    bool operator==(const CornerRadii&) const = default;
};

// How a box is drawn: an outer margin, a fill inside a border of per-side widths, rounded
// corners, one drop shadow, and the padding around its child.
struct BoxDecoration {
    std::function<QColor()> fill{};  // read when painting, so it follows the theme
    QColor borderColor{};            // invalid: no border
    QMargins borderWidths{};
    CornerRadii radii{};
    std::optional<BoxShadow> shadow{};
    QMargins margin{};
    QMargins padding{};
};

// A box around one child. A width or height that is not above 0 leaves that side natural; an
// infinite one takes all the space the layout gives.
class DecoratedBox : public QWidget {
    Q_OBJECT
public:
    DecoratedBox(QWidget* child, BoxDecoration decoration, double width = 0, double height = 0,
                 QWidget* parent = nullptr);
    ~DecoratedBox() override;

    const BoxDecoration& decoration() const { return _decoration; }
    QColor fillColor() const;
    QWidget* child() const { return _child; }
    bool hasFixedWidth() const { return _fixedWidth; }
    bool hasFixedHeight() const { return _fixedHeight; }
    // The painted box: the widget less its margin.
    QRectF boxRect() const;
    // The sibling under the box that paints its shadow (a filled box with a shadow, while it has
    // a parent other than a splitter), or null.
    QWidget* shadowLayer() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeShadow();
    void useShadowEffect();

    BoxDecoration _decoration{};
    QWidget* _child;
    bool _fixedWidth;
    bool _fixedHeight;
    // A filled box's shadow is painted by a sibling layer, made once the box has a parent.
    bool _layeredShadow = false;
    QPointer<BoxShadowLayer> _shadowLayer;
};

// The outline of a box with per-corner radii, each limited to half the shorter side.
QPainterPath roundedBoxPath(const QRectF& rect, const CornerRadii& radii);

QColor colorWithAlpha(QColor color, int alpha);
QColor colorWithOpacity(QColor color, double opacity);

}  // namespace framework
