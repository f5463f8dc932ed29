#include "client/features/resource/library_cover_image.h"

#include <QPainter>
#include <QPainterPath>

#include "framework/data/network/network_image_cache.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/common_image_view.h"
#include "velmora/core/worker_thread.h"

namespace client {

namespace {

// Decodes fetched bytes off the UI thread; a null image when they are no picture.
struct DecodeCoverImage {
    std::optional<QByteArray> bytes;
    QImage operator()() const { return bytes ? QImage::fromData(*bytes) : QImage(); }
};

QCoro::Task<QImage> fetchCover(QString url) {
    std::optional<QByteArray> bytes = co_await framework::NetworkImageCache::instance().fetch(url);
    DecodeCoverImage decode{std::move(bytes)};
    co_return co_await velmora::runOnWorker(std::move(decode));
}

}  // namespace

LibraryCoverImage::LibraryCoverImage(QString url, Icon emptyIcon, Icon failedIcon, int radius,
                                     QWidget* parent)
    : QWidget(parent),
      _empty(std::move(emptyIcon)),
      _failedIcon(std::move(failedIcon)),
      _radius(radius),
      _hasUrl(!url.trimmed().isEmpty()) {
    if (!_hasUrl) return;
    framework::bindTo(
        this, fetchCover(url.trimmed()), [this](QImage image) { take(std::move(image)); },
        QStringLiteral("Library cover"));
}

void LibraryCoverImage::take(QImage image) {
    _image = std::move(image);
    _cover = QPixmap();
    _failed = _image.isNull();
    update();
    Q_EMIT settled();
}

// Scaled and clipped once per size: scaling the whole picture at every paint of a scroll costs
// milliseconds a frame.
const QPixmap& LibraryCoverImage::coverPixmap() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (_cover.size() == pixels && !_cover.isNull()) return _cover;
    _cover = QPixmap(pixels);
    _cover.fill(Qt::transparent);
    QPainter painter(&_cover);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(QPointF(0, 0), QSizeF(pixels));
    QPainterPath clip;
    clip.addRoundedRect(box, _radius * ratio, _radius * ratio);
    painter.setClipPath(clip);
    painter.drawImage(framework::fittedRect(_image.size(), box, framework::BoxFit::cover), _image);
    painter.end();
    _cover.setDevicePixelRatio(ratio);
    return _cover;
}

void LibraryCoverImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!_image.isNull()) {
        painter.drawPixmap(0, 0, coverPixmap());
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
