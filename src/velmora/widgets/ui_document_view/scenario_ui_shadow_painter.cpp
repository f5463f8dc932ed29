#include "velmora/widgets/ui_document_view/scenario_ui_shadow_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// One box-blur pass of `radius` over the alpha channel, along rows or columns.
void boxBlurAlpha(QImage& image, int radius, bool alongRows) {
    if (radius <= 0) return;
    const int width = image.width();
    const int height = image.height();
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    QList<int> source(length);
    const auto alphaAt = [&](int line, int i) -> uchar& {
        uchar* bits = alongRows ? image.scanLine(line) + i * 4 : image.scanLine(i) + line * 4;
        return bits[3];  // ARGB32 premultiplied, little-endian: alpha is the fourth byte
    };
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) source[i] = alphaAt(line, i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += source[std::clamp(i, 0, length - 1)];
        for (int i = 0; i < length; ++i) {
            alphaAt(line, i) = uchar(sum / window);
            sum += source[std::min(i + radius + 1, length - 1)] - source[std::max(i - radius, 0)];
        }
    }
}

// A blurred rounded rectangle in the shadow's colour: corners of `radius` plus `blur` on every
// side around a centre line of one pixel, which the painter stretches.
QPixmap shadowPatch(const ScenarioUiShadow& shadow, qreal radius, qreal dpr) {
    const QString key = QStringLiteral("scenarioShadow/%1/%2/%3/%4")
                            .arg(shadow.color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(shadow.blur)
                            .arg(radius)
                            .arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    const qreal reach = std::ceil(shadow.blur);
    const qreal side = 2 * (reach + radius) + 1;
    QImage image(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(reach, reach, 2 * radius + 1, 2 * radius + 1), radius, radius);
    }
    // Three box passes of a third of the blur each come close to a Gaussian of that blur.
    const int pass = int(std::lround(shadow.blur * dpr / 3.0 / 2.0));
    for (int i = 0; i < 3; ++i) {
        boxBlurAlpha(image, pass, true);
        boxBlurAlpha(image, pass, false);
    }
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), shadow.color);
    }
    cached = QPixmap::fromImage(image);
    cached.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, cached);
    return cached;
}

}  // namespace

QMarginsF ScenarioUiShadowPainter::extent(const QList<ScenarioUiShadow>& shadows) {
    QMarginsF reach;
    for (const ScenarioUiShadow& s : shadows) {
        const qreal blur = std::ceil(s.blur);
        reach.setLeft(std::max(reach.left(), blur - s.offset.x()));
        reach.setRight(std::max(reach.right(), blur + s.offset.x()));
        reach.setTop(std::max(reach.top(), blur - s.offset.y()));
        reach.setBottom(std::max(reach.bottom(), blur + s.offset.y()));
    }
    return reach;
}

void ScenarioUiShadowPainter::paint(QPainter& painter, const QRectF& card, qreal radius,
                                    const QList<ScenarioUiShadow>& shadows) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const ScenarioUiShadow& shadow : shadows) {
        if (shadow.color.alpha() == 0) continue;
        const QPixmap patch = shadowPatch(shadow, radius, dpr);
        const qreal corner = std::ceil(shadow.blur) + radius;
        const QRectF outer = card.translated(shadow.offset)
                                 .adjusted(-std::ceil(shadow.blur), -std::ceil(shadow.blur),
                                           std::ceil(shadow.blur), std::ceil(shadow.blur));
        // The patch in logical pixels: corners of `corner`, a one-pixel middle.
        const qreal cs = corner * dpr;
        const qreal mid = 1 * dpr;
        const qreal xs[] = {outer.left(), outer.left() + corner, outer.right() - corner,
                            outer.right()};
        const qreal ys[] = {outer.top(), outer.top() + corner, outer.bottom() - corner,
                            outer.bottom()};
        const qreal sxs[] = {0, cs, cs + mid, 2 * cs + mid};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QRectF target(QPointF(xs[column], ys[row]),
                                    QPointF(xs[column + 1], ys[row + 1]));
                if (target.width() <= 0 || target.height() <= 0) continue;
                const QRectF source(QPointF(sxs[column], sxs[row]),
                                    QPointF(sxs[column + 1], sxs[row + 1]));
                painter.drawPixmap(target, patch, source);
            }
        }
    }
}

}  // namespace velmora
