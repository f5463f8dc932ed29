#include "client/features/map/dizore_map_view.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "client/features/map/map_runtime_controller.h"

namespace client {

namespace {

constexpr int kTapSlop = 6;

QColor regionFill(MapRegionState state) {
    switch (state) {
        case MapRegionState::highlighted:
            return QColor(0xF5, 0x9E, 0x0B, 170);
        case MapRegionState::locked:
            return QColor(0x64, 0x74, 0x8B, 150);
        case MapRegionState::disabled:
            return QColor(0xCB, 0xD5, 0xE1, 120);
        case MapRegionState::normal:
            break;
    }
    return QColor(0x43, 0x8A, 0xFF, 140);
}

}  // namespace

DizoreMapView::DizoreMapView(MapBundle bundle, MapRuntimeController* controller,
                             std::function<void(const MapRegion&)> onRegionTap,
                             DizoreMapViewOptions options, QWidget* parent)
    : QGraphicsView(parent),
      _bundle(std::move(bundle)),
      _controller(controller),
      _onRegionTap(std::move(onRegionTap)),
      _options(options) {
    setObjectName(QStringLiteral("dizoreMapView"));
    auto* scene = new QGraphicsScene(this);
    scene->setSceneRect(QRectF(QPointF(0, 0), _bundle.size));
    scene->setBackgroundBrush(QColor(0xE0, 0xF2, 0xFE));
    setScene(scene);
    setRenderHint(QPainter::Antialiasing);
    setDragMode(_options.enablePan ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    for (const MapRegion& region : _bundle.regions) {
        auto* item = scene->addPolygon(QPolygonF(region.polygon));
        item->setZValue(region.zIndex);
        auto* label = new QGraphicsSimpleTextItem(region.name, item);
        QFont font = label->font();
        font.setPixelSize(96);
        font.setBold(true);
        label->setFont(font);
        label->setBrush(Qt::white);
        label->setPos(QPolygonF(region.polygon).boundingRect().center() -
                      label->boundingRect().center());
        _items.insert(region.id, item);
    }
    _controller->attachBundle(_bundle);
    connect(_controller, &MapRuntimeController::changed, this, &DizoreMapView::repaintRegions);
    repaintRegions();
    setZoom(_options.initialZoom);
    centerOn(_options.initialPosition);
}

const MapRegion* DizoreMapView::regionAt(const QPointF& mapPoint) const {
    QList<const MapRegion*> order;
    for (const MapRegion& region : _bundle.regions) order.append(&region);
    std::stable_sort(order.begin(), order.end(),
                     [](const MapRegion* a, const MapRegion* b) { return a->zIndex > b->zIndex; });
    for (const MapRegion* region : order) {
        if (_controller->regionState(region->id) == MapRegionState::disabled) continue;
        if (QPolygonF(region->polygon).containsPoint(mapPoint, Qt::OddEvenFill)) return region;
    }
    return nullptr;
}

void DizoreMapView::tapAt(const QPointF& mapPoint) {
    const MapRegion* region = regionAt(mapPoint);
    if (!region) {
        _controller->selectRegion(std::nullopt);
        return;
    }
    _controller->selectRegion(region->id);
    if (_onRegionTap) _onRegionTap(*region);
}

void DizoreMapView::mousePressEvent(QMouseEvent* event) {
    _pressPos = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
}

void DizoreMapView::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if ((event->position().toPoint() - _pressPos).manhattanLength() > kTapSlop) return;
    tapAt(mapToScene(event->position().toPoint()));
}

void DizoreMapView::wheelEvent(QWheelEvent* event) {
    if (!_options.enableZoom) return;
    setZoom(_zoom * (event->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
}

void DizoreMapView::setZoom(double zoom) {
    _zoom = std::clamp(zoom, _options.minZoom, _options.maxZoom);
    setTransform(QTransform::fromScale(_zoom, _zoom));
}

void DizoreMapView::repaintRegions() {
    const std::optional<QString>& selected = _controller->selectedRegionId();
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        it.value()->setBrush(regionFill(_controller->regionState(it.key())));
        const bool isSelected = selected && *selected == it.key();
        it.value()->setPen(QPen(isSelected ? QColor(0x0F, 0x17, 0x2A) : QColor(255, 255, 255),
                                isSelected ? 24 : 8));
    }
}

}  // namespace client
