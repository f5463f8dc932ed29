#include "widgets/markdown/markdown_render_boxes.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <limits>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "widgets/markdown/gpt_markdown_theme_data.h"

namespace widgets {

namespace {

QColor orFallback(const QColor& color, const QColor& fallback) {
    return color.isValid() ? color : fallback;
}

struct PlaceholderColors {
    QColor icon;
    QColor background;
    QColor outline;
};

PlaceholderColors placeholderColors() {
    const framework::ColorScheme& s = framework::AppTheme::tokens().scheme;
    return {orFallback(s.onSurfaceVariant, s.onSurface),
            orFallback(s.surfaceContainerHighest, s.surface),
            orFallback(s.outline, framework::AppTheme::tokens().textColor)};
}

void paintPlaceholder(QPainter& painter, const QRectF& rect, const QString& glyph,
                      std::optional<double> progress) {
    const PlaceholderColors colors = placeholderColors();
    painter.save();
    painter.fillRect(rect, colors.background);
    painter.setPen(QPen(colors.outline, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    if (progress) {
        painter.fillRect(QRectF(rect.left(), rect.bottom() - 5,
                                rect.width() * std::clamp(*progress, 0.0, 1.0), 5),
                         colors.icon);
    }
    const int side = int(std::min({rect.width(), rect.height(), 35.0}));
    if (side > 0) {
        const QRectF icon(rect.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side));
        painter.drawPixmap(icon.toRect(),
                           framework::kitIconPixmap(
                               glyph, colors.icon, side,
                               painter.device() ? painter.device()->devicePixelRatioF() : 1.0));
    }
    painter.restore();
}

// The outline of a panel within `r` from `top` to `bottom`: an edge that cuts it short is
// straight. Its corner arcs are exactly as big as the radius, whatever the panel's height, so a
// corner left in rasterises alike in any strip and at any height.
QPainterPath roundedOutline(const QRectF& r, qreal radius, qreal top, qreal bottom) {
    const qreal d = 2 * radius;
    QPainterPath path;
    if (top > r.top()) {
        path.moveTo(r.left(), top);
        path.lineTo(r.right(), top);
    } else {
        path.arcMoveTo(QRectF(r.left(), r.top(), d, d), 180);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    }
    if (bottom < r.bottom()) {
        path.lineTo(r.right(), bottom);
        path.lineTo(r.left(), bottom);
    } else {
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

QPainterPath beginRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius,
                               const QColor& fill, const QRectF& clip) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    if (r.width() < 2 * radius || r.height() < 2 * radius) {
        outline.addRoundedRect(r, radius, radius);
        painter.fillPath(outline, fill);
        painter.setClipPath(outline, Qt::IntersectClip);
        return outline;
    }
    outline = roundedOutline(r, radius, r.top(), r.bottom());
    // Filling and clipping to an outline cost its whole height, however little of it is
    // painted. A panel painted in a strip is outlined from `beyond` it, with straight edges that
    // stop short of the corners, which stay whole when the strip reaches them. The fill's edge
    // and its antialiasing stay 3 pixels away; an antialiased clip path cut closer than about a
    // corner's height changes the first rows of the strip, so the clip keeps 2 radii and 4 more.
    // The border is stroked whole: the stroke leaves out what the clip does at little cost.
    const auto cut = [&](qreal beyond) {
        if (clip.isEmpty()) return outline;
        qreal top = r.top();
        qreal bottom = r.bottom();
        if (clip.top() - beyond > r.top() + radius)
            top = std::min(clip.top() - beyond, r.bottom() - radius);
        if (clip.bottom() + beyond < r.bottom() - radius)
            bottom = std::max(clip.bottom() + beyond, r.top() + radius);
        return top == r.top() && bottom == r.bottom() ? outline
                                                      : roundedOutline(r, radius, top, bottom);
    };
    painter.fillPath(cut(3), fill);
    painter.setClipPath(cut(2 * radius + 4), Qt::IntersectClip);
    return outline;
}

qreal dividerHeight(qreal thickness, const QMarginsF& insets) {
    return insets.top() + insets.bottom() + std::max<qreal>(thickness, 0);
}

void paintDivider(QPainter& painter, const QRectF& rect, const QColor& color, qreal thickness,
                  const QMarginsF& insets) {
    const qreal available = rect.width() - insets.left() - insets.right();
    if (available <= 0 || thickness <= 0) return;
    painter.fillRect(
        QRectF(rect.left() + insets.left(), rect.top() + insets.top(), available, thickness),
        color);
}

QSizeF imageBoxSize(std::optional<int> width, std::optional<int> height, qreal available,
                    std::optional<QSizeF> picture) {
    const qreal maxWidth = width ? std::min<qreal>(*width, available) : available;
    if (picture) {
        qreal w = width ? maxWidth : std::min(picture->width(), available);
        const qreal h = height ? *height : picture->height();
        return {std::max<qreal>(w, 0), std::max<qreal>(h, 0)};
    }
    const qreal maxHeight = height ? qreal(*height) : std::numeric_limits<qreal>::infinity();
    const qreal side = std::min(maxWidth, maxHeight);
    return {std::max<qreal>(width ? maxWidth : side, 0),
            std::max<qreal>(height ? *height : side, 0)};
}

void paintImageLoading(QPainter& painter, const QRectF& rect, double progress) {
    paintPlaceholder(painter, rect, QStringLiteral("image"), progress);
}

void paintImageError(QPainter& painter, const QRectF& rect) {
    paintPlaceholder(painter, rect, QStringLiteral("image_not_supported"), std::nullopt);
}

void paintSourceBadge(QPainter& painter, const QRectF& rect, const QString& number) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const QRectF circle = rect.adjusted(2, 2, -2, -2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(sourceBadgeColor(tokens));
    painter.drawEllipse(circle);
    QFont font = painter.font();
    font.setPixelSize(12);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(number);
    // Scaled down to fit the circle.
    if (advance > circle.width() - 4)
        font.setPixelSize(std::max(1, int(12 * (circle.width() - 4) / advance)));
    painter.setFont(font);
    painter.setPen(tokens.textColor);
    painter.drawText(circle, Qt::AlignCenter, number);
    painter.restore();
}

void paintRadioControl(QPainter& painter, const QRectF& rect, bool value) {
    const framework::ColorScheme& s = framework::AppTheme::tokens().scheme;
    const QColor color = value ? s.primary : s.onSurfaceVariant;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect.adjusted(1, 1, -1, -1));
    if (value) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(rect.center(), rect.width() / 4, rect.height() / 4);
    }
    painter.restore();
}

void paintCheckControl(QPainter& painter, const QRectF& rect, bool value) {
    const framework::ColorScheme& s = framework::AppTheme::tokens().scheme;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(1, 1, -1, -1);
    if (value) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(s.primary);
        painter.drawRoundedRect(box, 2, 2);
        QPen tick(s.onPrimary, 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        const qreal w = box.width();
        painter.drawPolyline(QPolygonF({box.topLeft() + QPointF(w * 0.2, w * 0.5),
                                        box.topLeft() + QPointF(w * 0.42, w * 0.72),
                                        box.topLeft() + QPointF(w * 0.8, w * 0.3)}));
    } else {
        painter.setPen(QPen(s.onSurfaceVariant, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 2, 2);
    }
    painter.restore();
}

}  // namespace widgets
