#include "dizore/bundle/map_region.h"

#include <stdexcept>

namespace dizore {

QString toString(MapRegionState state) {
    switch (state) {
        case MapRegionState::highlighted:
            return QStringLiteral("highlighted");
        case MapRegionState::locked:
            return QStringLiteral("locked");
        case MapRegionState::disabled:
            return QStringLiteral("disabled");
        case MapRegionState::normal:
            break;
    }
    return QStringLiteral("normal");
}

QRectF MapRegion::bounds() const {
    if (path.isEmpty()) throw std::logic_error("No element");
    double minX = path.first().x(), maxX = minX;
    double minY = path.first().y(), maxY = minY;
    for (qsizetype i = 1; i < path.size(); ++i) {
        minX = std::min(minX, path[i].x());
        maxX = std::max(maxX, path[i].x());
        minY = std::min(minY, path[i].y());
        maxY = std::max(maxY, path[i].y());
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QPointF MapRegion::resolvedCenter() const { return bounds().center(); }

bool MapRegion::contains(const QPointF& p) const {
    const QRectF box = bounds().adjusted(-0.001, -0.001, 0.001, 0.001);
    if (p.x() < box.left() || p.x() >= box.right() || p.y() < box.top() || p.y() >= box.bottom())
        return false;
    bool inside = false;
    const qsizetype n = path.size();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = path[i];
        const QPointF& b = path[j];
        if ((a.y() > p.y()) == (b.y() > p.y())) continue;
        const double x = a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y());
        if (p.x() < x) inside = !inside;
    }
    return inside;
}

Json MapRegion::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["name"] = name;
    j["moduleId"] = moduleId;
    if (!entryParams.empty()) j["entryParams"] = entryParams;
    j["state"] = toString(state);
    j["zIndex"] = zIndex;
    j["pathType"] = "polygon";
    Json points = Json::array();
    for (const QPointF& point : path) points.push_back(Json::array({point.x(), point.y()}));
    j["path"] = std::move(points);
    if (!metadata.empty()) j["metadata"] = metadata;
    return j;
}

}  // namespace dizore
