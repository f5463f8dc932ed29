#include "framework/widgets/common_image_view.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "framework/data/network/network_image_cache.h"
#include "framework/platform/image_host.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/asset_path.h"
#include "framework/widgets/decorated_box.h"

namespace framework {

QRectF fittedRect(const QSizeF& image, const QRectF& box, BoxFit fit) {
    if (image.isEmpty()) return box;
    QSizeF size = image;
    switch (fit) {
        case BoxFit::fill:
            return box;
        case BoxFit::contain:
            size = image.scaled(box.size(), Qt::KeepAspectRatio);
            break;
        case BoxFit::cover:
            size = image.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            break;
        case BoxFit::fitWidth:
            size = QSizeF(box.width(), image.height() * box.width() / image.width());
            break;
        case BoxFit::fitHeight:
            size = QSizeF(image.width() * box.height() / image.height(), box.height());
            break;
        case BoxFit::none:
            break;
    }
    QRectF r(QPointF(), size);
    r.moveCenter(box.center());
    return r;
}

CommonImageView::CommonImageView(std::optional<QString> imageUrl, std::optional<QString> assetPath,
                                 std::optional<QString> file, std::optional<double> height,
                                 std::optional<double> width, double radius, BoxFit fit,
                                 QWidget* parent)
    : QWidget(parent), _height(height), _width(width), _radius(radius), _fit(fit) {
    _imageUrl = replaceRetiredImageHost(imageUrl.value_or(QString()));
    const QString asset = assetPath.value_or(QString());
    if (!_imageUrl.isEmpty() && _imageUrl.endsWith(QLatin1String(".svg"))) {
        _source = Source::networkSvg;
        _frame = _radius > 0 && _imageUrl.startsWith(QLatin1String("http"));
        _clip = _frame;
        startFetch();
    } else if (file && !file->isEmpty()) {
        _source = Source::file;
        _image.load(*file);
    } else if (!_imageUrl.isEmpty()) {
        _source = Source::network;
        _clip = true;
        startFetch();
    } else if (asset.isEmpty()) {
        _source = Source::empty;
    } else if (!asset.endsWith(QLatin1String(".svg"))) {
        _source = Source::asset;
        _clip = true;
        _image.load(resolveAssetPath(asset));
    } else {
        _source = Source::assetSvg;
        QFile svg(resolveAssetPath(asset));
        if (svg.open(QIODevice::ReadOnly)) loadSvg(svg.readAll());
    }
    if (_width) setFixedWidth(qRound(*_width));
    if (_height) setFixedHeight(qRound(*_height));
}

CommonImageView::~CommonImageView() = default;

void CommonImageView::startFetch() {
    _loading = true;
    bindTo(
        this, NetworkImageCache::instance().fetch(_imageUrl),
        [this](const std::optional<QByteArray>& bytes) { takeFetched(bytes); },
        QStringLiteral("Loading an image"));
}

void CommonImageView::takeFetched(const std::optional<QByteArray>& bytes) {
    _loading = false;
    bool ok = false;
    if (bytes) ok = _source == Source::networkSvg ? loadSvg(*bytes) : _image.loadFromData(*bytes);
    if (!ok && _source == Source::network) {
        _fallback = true;
        _image.load(resolveAssetPath(fallbackAsset));
    }
    updateGeometry();
    update();
    Q_EMIT loaded();
}

bool CommonImageView::loadSvg(const QByteArray& bytes) {
    auto renderer = std::make_unique<QSvgRenderer>();
    if (!renderer->load(bytes) || !renderer->isValid()) return false;
    _svg = std::move(renderer);
    return true;
}

QSizeF CommonImageView::naturalSize() const {
    if (_svg) return _svg->defaultSize();
    if (!_image.isNull()) return _image.size();
    return {};
}

QSize CommonImageView::sizeHint() const {
    const QSizeF natural = naturalSize();
    if (_loading && (!_width || !_height)) return {30, 30};
    return {qRound(_width.value_or(natural.width())), qRound(_height.value_or(natural.height()))};
}

QRectF CommonImageView::pictureRect() const {
    return hasPicture() ? fittedRect(naturalSize(), QRectF(rect()), _fit) : QRectF();
}

void CommonImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const KitColors& k = AppTheme::tokens().kit;
    const QRectF box(rect());
    if (_loading && _source == Source::network) {
        // A 30 × 30 linear progress indicator in the middle of the box.
        QRectF track(0, 0, 30, 4);
        track.moveCenter(box.center());
        painter.fillRect(track, k.imageBackground);
        painter.fillRect(QRectF(track.left(), track.top(), track.width() * 0.4, track.height()),
                         k.progressBar);
        return;
    }
    const QPainterPath clip = roundedBoxPath(box, CornerRadii::all(_radius));
    if (_frame) {
        painter.fillPath(clip, k.imageBackground);
        painter.setPen(QPen(k.imageBorder, 1));
        painter.drawPath(roundedBoxPath(box.adjusted(0.5, 0.5, -0.5, -0.5),
                                        CornerRadii::all(qMax(0.0, _radius - 0.5))));
        painter.setPen(Qt::NoPen);
    }
    if (_clip && _radius > 0) painter.setClipPath(clip);
    const QRectF target = pictureRect();
    if (_svg) {
        _svg->render(&painter, target);
    } else if (!_image.isNull()) {
        painter.drawImage(target, _image);
    }
}

}  // namespace framework
