#include "framework/screen/background/background_glow.h"

#include <QPainter>
#include <QRadialGradient>

#include "framework/theme/app_theme.h"

namespace framework {

// Not transparent for mouse events: screens lay their content out inside the glow, and that
// attribute would hide every child from the pointer. Clicks on the glow itself still reach the
// parent, as a plain widget ignores them.
BackgroundGlow::BackgroundGlow(QWidget* parent) : QWidget(parent) {}

QList<BackgroundGlow::Circle> BackgroundGlow::circles(const QSizeF& screen) {
    const double w = screen.width();
    const double h = screen.height();
    const ThemeTokens& t = AppTheme::tokens();
    auto alpha = [](QColor c, int a) {
        c.setAlpha(a);
        return c;
    };
    const double d3 = 0.7 * w;
    const double d4 = 0.8 * w;
    return {
        {QRectF(-0.2 * w, -0.2 * h, 0.6 * w, 0.6 * w), alpha(t.primaryColor, 60)},
        {QRectF(w + 0.25 * w - d3, 0.3 * h, d3, d3), alpha(t.kit.lightBlue, 40)},
        {QRectF(0.2 * w, h + 0.3 * h - d4, d4, d4), alpha(t.primaryColor, 30)},
    };
}

void BackgroundGlow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), AppTheme::tokens().kit.glowBackground);
    // A sigma-60 blur of a flat circle is drawn directly as a radial fade: the circle's colour in
    // its middle, falling off over about two sigma beyond its edge.
    constexpr double sigma = 60;
    for (const Circle& c : circles(size())) {
        const double radius = c.rect.width() / 2 + 2 * sigma;
        QRadialGradient gradient(c.rect.center(), radius);
        QColor edge = c.color;
        edge.setAlpha(0);
        const double inner = qMax(0.0, (c.rect.width() / 2 - 2 * sigma) / radius);
        gradient.setColorAt(0, c.color);
        gradient.setColorAt(inner, c.color);
        gradient.setColorAt(1, edge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(c.rect.center(), radius, radius);
    }
}

}  // namespace framework
