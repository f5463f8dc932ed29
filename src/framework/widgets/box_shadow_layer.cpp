#include "framework/widgets/box_shadow_layer.h"

#include <qdrawutil.h>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <cmath>
#include <utility>

#include "framework/widgets/decorated_box.h"

namespace framework {

namespace {

CornerRadii clampedRadii(const QSizeF& size, const CornerRadii& radii) {
    const auto clamp = [&size](double v) {
        return std::floor(qBound(0.0, v, qMin(size.width(), size.height()) / 2));
    };
    return {clamp(radii.topLeft), clamp(radii.topRight), clamp(radii.bottomRight),
            clamp(radii.bottomLeft)};
}

// The shadow of a rounded box of `size`, blurred as QGraphicsDropShadowEffect blurs: the box is
// drawn in a scene left of its shadow and only the shadow is kept. The picture spans the box
// grown by the blur's reach on every side.
QPixmap shadowPicture(const QSizeF& size, const CornerRadii& radii, const QColor& color,
                      double blur) {
    const int reach = BoxShadowLayer::reach(blur);
    const QRectF box(QPointF(0, 0), size);
    const double shift = size.width() + 4 * reach;
    QGraphicsScene scene;
    QGraphicsPathItem* item = scene.addPath(roundedBoxPath(box, radii), Qt::NoPen, Qt::black);
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setColor(color);
    effect->setBlurRadius(blur);
    effect->setOffset(shift, 0);
    item->setGraphicsEffect(effect);
    // The scene draws the shadow only with its item in view.
    const QRectF shadow = box.translated(shift, 0).adjusted(-reach, -reach, reach, reach);
    const QRectF source = shadow.united(box);
    QImage image(source.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    }
    image = image.copy(shadow.translated(-source.topLeft()).toRect());
    return QPixmap::fromImage(std::move(image));
}

struct PictureKey {
    QRgb color;
    double blur;
    CornerRadii radii;
    QSizeF size;  // empty for a tile that stretches
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.color, k.blur, k.radii.topLeft, k.radii.topRight, k.radii.bottomRight,
                      k.radii.bottomLeft, k.size.width(), k.size.height());
}

const QPixmap& cachedPicture(const PictureKey& key, const QSizeF& size) {
    // Never destroyed: a pixmap must not be freed after the application object is gone.
    static auto* cache = new QHash<PictureKey, QPixmap>;
    auto it = cache->find(key);
    if (it == cache->end()) {
        // The looks are few, but small boxes of many sizes could pile up.
        if (cache->size() > 512) cache->clear();
        it = cache->insert(key,
                           shadowPicture(size, key.radii, QColor::fromRgba(key.color), key.blur));
    }
    return *it;
}

// The eight border pieces of a nine-piece pixmap stretched over `target`, `margins` wide on both
// sides, without its middle.
void drawBorderPieces(QPainter& painter, const QRect& target, const QMargins& margins,
                      const QPixmap& picture) {
    const QRect source = picture.rect();
    const auto columns = [](const QRect& r, const QMargins& m) {
        return std::array<std::pair<int, int>, 3>{
            {{r.left(), m.left()},
             {r.left() + m.left(), r.width() - m.left() - m.right()},
             {r.right() + 1 - m.right(), m.right()}}};
    };
    const auto rows = [](const QRect& r, const QMargins& m) {
        return std::array<std::pair<int, int>, 3>{
            {{r.top(), m.top()},
             {r.top() + m.top(), r.height() - m.top() - m.bottom()},
             {r.bottom() + 1 - m.bottom(), m.bottom()}}};
    };
    const auto tx = columns(target, margins), sx = columns(source, margins);
    const auto ty = rows(target, margins), sy = rows(source, margins);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1) continue;
            const QRect to(tx[column].first, ty[row].first, tx[column].second, ty[row].second);
            const QRect from(sx[column].first, sy[row].first, sx[column].second, sy[row].second);
            if (to.isEmpty() || from.isEmpty()) continue;
            painter.drawPixmap(to, picture, from);
        }
    }
}

}  // namespace

BoxShadowLayer::BoxShadowLayer(const DecoratedBox* box, BoxShadow shadow, QWidget* parent)
    : QWidget(parent), _box(box), _shadow(std::move(shadow)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

int BoxShadowLayer::reach(double blurRadius) { return int(std::ceil(blurRadius)) + 1; }

void BoxShadowLayer::follow() {
    const int r = reach(_shadow.blurRadius);
    const QRect outline = _box->boxRect().toAlignedRect().translated(_box->pos());
    setGeometry(outline.translated(_shadow.offset.toPoint()).adjusted(-r, -r, r, r));
    stackUnder(const_cast<DecoratedBox*>(_box));
    setVisible(_box->isVisibleTo(parentWidget()));
}

void BoxShadowLayer::paintEvent(QPaintEvent*) {
    // The shadow follows the box's alpha, as a drop shadow follows the painted pixels.
    QColor color = _shadow.color;
    color.setAlphaF(color.alphaF() * _box->fillColor().alphaF());
    const QSizeF box = _box->boxRect().size();
    if (box.isEmpty() || color.alpha() == 0) return;
    const CornerRadii radii = clampedRadii(box, _box->decoration().radii);
    const int r = reach(_shadow.blurRadius);
    // The corners and the blur around them; a tile's straight middle lies beyond their reach.
    const int left = int(qMax(radii.topLeft, radii.bottomLeft)) + r;
    const int right = int(qMax(radii.topRight, radii.bottomRight)) + r;
    const int top = int(qMax(radii.topLeft, radii.topRight)) + r;
    const int bottom = int(qMax(radii.bottomLeft, radii.bottomRight)) + r;
    const QSizeF tile(left + right + 1, top + bottom + 1);

    QPainter painter(this);
    if (box.width() >= tile.width() && box.height() >= tile.height()) {
        const QPixmap& picture =
            cachedPicture({color.rgba(), _shadow.blurRadius, radii, QSizeF()}, tile);
        const QMargins margins(left + r, top + r, right + r, bottom + r);
        if (_box->fillColor().alpha() == 255) {
            // An opaque box hides the tile's stretched middle, most of the blending: only the
            // eight pieces around it are drawn.
            drawBorderPieces(painter, rect(), margins, picture);
        } else {
            qDrawBorderPixmap(&painter, rect(), margins, picture, picture.rect(), margins);
        }
    } else {
        const QPixmap& picture = cachedPicture({color.rgba(), _shadow.blurRadius, radii, box}, box);
        painter.drawPixmap(rect(), picture);
    }
}

}  // namespace framework
