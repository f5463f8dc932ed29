#include "client/features/subject/media/image_preview_view.h"

#include <QFutureWatcher>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImageReader>
#include <QWheelEvent>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>

#include "framework/utils/asset_path.h"
#include "framework/widgets/common_image_view.h"

namespace client {

namespace {

constexpr double kNotchFactor = 1.25;
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 20.0;

}  // namespace

ImagePreviewView::ImagePreviewView(QString path, QWidget* parent)
    : QGraphicsView(parent), _item(new QGraphicsPixmapItem) {
    setObjectName(QStringLiteral("imagePreview"));
    setScene(new QGraphicsScene(this));
    scene()->addItem(_item);
    _item->setTransformationMode(Qt::SmoothTransformation);
    setBackgroundBrush(Qt::black);
    setFrameShape(QFrame::NoFrame);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::SmoothPixmapTransform);
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
        showPicture(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([path = std::move(path)] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        return reader.read();
    }));
}

void ImagePreviewView::showPicture(const QImage& image) {
    QImage shown = image;
    if (shown.isNull()) {
        _fallback = true;
        shown.load(framework::resolveAssetPath(framework::CommonImageView::fallbackAsset));
    }
    _item->setPixmap(QPixmap::fromImage(shown));
    scene()->setSceneRect(_item->boundingRect());
    _loaded = true;
    applyZoom();
    Q_EMIT loaded();
}

void ImagePreviewView::zoomBy(int notches) {
    _zoom = std::clamp(_zoom * std::pow(kNotchFactor, notches), kMinZoom, kMaxZoom);
    applyZoom();
}

void ImagePreviewView::applyZoom() {
    if (!_loaded || _item->boundingRect().isEmpty()) return;
    resetTransform();
    fitInView(_item, Qt::KeepAspectRatio);
    scale(_zoom, _zoom);
}

void ImagePreviewView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) zoomBy(notches);
    event->accept();
}

void ImagePreviewView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    applyZoom();
}

}  // namespace client
