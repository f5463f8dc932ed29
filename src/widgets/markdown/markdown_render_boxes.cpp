#include "widgets/markdown/markdown_render_boxes.h"

#include <QHash>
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
        painter.drawImage(
            icon.toRect(),
            markdownIcon(glyph, colors.icon, side,
                         painter.device() ? painter.device()->devicePixelRatioF() : 1.0));
    }
    painter.restore();
}

}  // namespace

const QImage& markdownIcon(const QString& name, const QColor& color, int side, qreal dpr) {
    thread_local QHash<QString, QImage> icons;
    const QString key = name + u'/' + QString::number(color.rgba(), 16) + u'/' +
                        QString::number(side) + u'/' + QString::number(dpr);
    auto found = icons.find(key);
    if (found == icons.end()) {
        if (icons.size() > 32) icons.clear();
        found = icons.insert(key, framework::kitIconImage(name, color, side, dpr));
    }
    return *found;
}

namespace {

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

// The rows of a panel within `r` that a paint within `clip` (empty: everywhere) reaches, and
// `beyond` more each way: where they stop short of a corner, at `top` and `bottom`, inside the
// straight sides, at least `lead` before the far corner's arc. A corner a strip comes near is
// left whole.
struct PanelCut {
    qreal top, bottom;
    PanelCut(const QRectF& r, qreal radius, const QRectF& clip, qreal beyond, qreal lead = 0)
        : top(r.top()), bottom(r.bottom()) {
        if (clip.isEmpty()) return;
        if (clip.top() - beyond > r.top() + radius)
            top = std::max(std::min(clip.top() - beyond, r.bottom() - radius - lead),
                           r.top() + radius);
        if (clip.bottom() + beyond < r.bottom() - radius)
            bottom = std::min(std::max(clip.bottom() + beyond, r.top() + radius + lead),
                              r.bottom() - radius);
    }
};

// The outline of the panel's edge within a cut: open where the cut stops short, so that no
// straight edge is drawn across it. Each part runs the way the whole outline does, so a stroke
// of it leaves the same pixels where the cut is.
QPainterPath borderOutline(const QRectF& r, qreal radius, const PanelCut& cut) {
    const bool topWhole = cut.top == r.top();
    const bool bottomWhole = cut.bottom == r.bottom();
    if (topWhole && bottomWhole) return roundedOutline(r, radius, r.top(), r.bottom());
    const qreal d = 2 * radius;
    QPainterPath path;
    if (topWhole) {
        path.moveTo(r.left(), cut.bottom);
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), cut.bottom);
    } else if (bottomWhole) {
        path.moveTo(r.right(), cut.top);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
        path.lineTo(r.left(), cut.top);
    } else {
        path.moveTo(r.right(), cut.top);
        path.lineTo(r.right(), cut.bottom);
        path.moveTo(r.left(), cut.bottom);
        path.lineTo(r.left(), cut.top);
    }
    return path;
}

// Whether every pixel a paint within `clip` reaches shows the panel's fill alone, the same
// whichever way the panel is drawn: then the fill is a rectangle 1 pixel beyond the clip (a
// device pixel only partly inside it is covered whole too), and the clip and the border are
// nothing.
bool clipInsidePanel(const QRectF& rect, qreal radius, const QRectF& clip) {
    return !clip.isEmpty() && insideRoundedPanel(rect, radius, clip);
}

bool narrowPanel(const QRectF& r, qreal radius) {
    return r.width() < 2 * radius || r.height() < 2 * radius;
}

QPainterPath narrowOutline(const QRectF& r, qreal radius) {
    QPainterPath outline;
    outline.addRoundedRect(r, radius, radius);
    return outline;
}

}  // namespace

void fillRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                      const QRectF& clip) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (clipInsidePanel(rect, radius, clip)) {
        painter.fillRect(clip.adjusted(-1, -1, 1, 1), fill);
        return;
    }
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (narrowPanel(r, radius)) {
        painter.fillPath(narrowOutline(r, radius), fill);
        return;
    }
    // Filling an outline costs its whole height, however little of it is painted. A panel
    // painted in a strip is outlined from 3 pixels beyond it, which keeps its edge and its
    // antialiasing out of the strip, with straight edges that stop short of the corners.
    const PanelCut cut(r, radius, clip, 3);
    painter.fillPath(roundedOutline(r, radius, cut.top, cut.bottom), fill);
}

void clipToRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius, const QRectF& clip) {
    if (clipInsidePanel(rect, radius, clip)) return;
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (narrowPanel(r, radius)) {
        painter.setClipPath(narrowOutline(r, radius), Qt::IntersectClip);
        return;
    }
    // An antialiased clip path cut closer than about a corner's height changes the first rows
    // of the strip, so the clip keeps 2 radii and 4 more.
    const PanelCut cut(r, radius, clip, 2 * radius + 4);
    painter.setClipPath(roundedOutline(r, radius, cut.top, cut.bottom), Qt::IntersectClip);
}

void beginRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                       const QRectF& clip) {
    fillRoundedPanel(painter, rect, radius, fill, clip);
    clipToRoundedPanel(painter, rect, radius, clip);
}

bool insideRoundedPanel(const QRectF& rect, qreal radius, const QRectF& box) {
    // Antialiasing reaches at most a pixel into the outline: 2 more keep clear of it.
    constexpr qreal edge = 2;
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inner = r.adjusted(edge, edge, -edge, -edge);
    if (narrowPanel(r, radius) || !inner.contains(box)) return false;
    const qreal reach = radius - edge;
    const qreal reach2 = reach * reach;
    const auto inCorner = [&](QPointF p) {
        const qreal cx = std::clamp(p.x(), r.left() + radius, r.right() - radius);
        const qreal cy = std::clamp(p.y(), r.top() + radius, r.bottom() - radius);
        const qreal dx = p.x() - cx;
        const qreal dy = p.y() - cy;
        return dx * dx + dy * dy <= reach2 || dx == 0 || dy == 0;
    };
    return inCorner(box.topLeft()) && inCorner(box.topRight()) && inCorner(box.bottomLeft()) &&
           inCorner(box.bottomRight());
}

void strokeRoundedPanel(QPainter& painter, const QRectF& rect, qreal radius, const QColor& border,
                        const QRectF& clip) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    if (clipInsidePanel(rect, radius, clip)) return;
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // Stroking costs the whole outline's length, and at a scaled device its height in rows. A
    // strip strokes the edge from 3 pixels beyond it, and a side at least 4 pixels before the
    // corner it runs into: a stroke that starts at the arc changes the arc's edge pixels by a
    // level.
    painter.drawPath(narrowPanel(r, radius)
                         ? narrowOutline(r, radius)
                         : borderOutline(r, radius, PanelCut(r, radius, clip, 3, 4)));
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
