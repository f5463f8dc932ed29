#include "client/features/resource/library_cover_image.h"

#include <QPainter>
#include <QPainterPath>

#include "framework/platform/kit_icon.h"
#include "framework/platform/network_image_cache.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/common_image_view.h"

namespace client {

LibraryCoverImage::LibraryCoverImage(QString url, Icon emptyIcon, Icon failedIcon, int radius,
                                     QWidget* parent)
    : QWidget(parent),
      _empty(std::move(emptyIcon)),
      _failedIcon(std::move(failedIcon)),
      _radius(radius),
      _hasUrl(!url.trimmed().isEmpty()) {
    if (!_hasUrl) return;
    framework::bindTo(
        this, framework::NetworkImageCache::instance().fetch(url.trimmed()),
        [this](std::optional<QByteArray> bytes) { take(bytes); }, QStringLiteral("Library cover"));
}

void LibraryCoverImage::take(const std::optional<QByteArray>& bytes) {
    if (bytes) _image = QImage::fromData(*bytes);
    _failed = _image.isNull();
    update();
    Q_EMIT settled();
}

void LibraryCoverImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    if (!_image.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(box, _radius, _radius);
        painter.setClipPath(clip);
        painter.drawImage(framework::fittedRect(_image.size(), box, framework::BoxFit::cover),
                          _image);
        return;
    }
    // While the picture is on its way nothing is drawn.
    if (_hasUrl && !_failed) return;
    const Icon& icon = _hasUrl ? _failedIcon : _empty;
    const QPixmap glyph =
        framework::kitIconPixmap(icon.name, icon.color, icon.size, devicePixelRatioF());
    const QSizeF size = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                       glyph);
}

}  // namespace client
