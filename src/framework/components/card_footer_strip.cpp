#include "framework/components/card_footer_strip.h"

#include <QLinearGradient>
#include <QPainter>

#include "framework/theme/app_theme.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

CardFooterStrip::CardFooterStrip(int alpha, double radius, QWidget* parent)
    : QWidget(parent), _alpha(alpha), _radius(radius), _row(new QHBoxLayout(this)) {
    _row->setContentsMargins(10, 4, 10, 4);
    _row->setSpacing(8);
}

void CardFooterStrip::paintEvent(QPaintEvent*) {
    const KitColors& k = AppTheme::tokens().kit;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, colorWithAlpha(k.cardGradientStart, _alpha));
    gradient.setColorAt(0.5, colorWithAlpha(k.white, _alpha));
    gradient.setColorAt(1, k.white);
    painter.fillPath(
        roundedBoxPath(QRectF(rect()), {.bottomRight = _radius, .bottomLeft = _radius}), gradient);
}

}  // namespace framework
