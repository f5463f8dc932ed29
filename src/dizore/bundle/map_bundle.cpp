#include "dizore/bundle/map_bundle.h"

#include <algorithm>
#include <stdexcept>

namespace dizore {

namespace {

MapRegion builtInRegion(const char* id, const char* name, const char* module, MapRegionState state,
                        int z, QList<QPointF> path) {
    MapRegion region;
    region.id = QString::fromUtf8(id);
    region.name = QString::fromUtf8(name);
    region.moduleId = QString::fromUtf8(module);
    region.state = state;
    region.zIndex = z;
    region.path = std::move(path);
    return region;
}

}  // namespace

MapBundle::MapBundle(QString mapId, QString title, QSizeF size, QString coordinateSystem,
                     QList<MapRegion> regions, Json metadata)
    : _mapId(std::move(mapId)),
      _title(std::move(title)),
      _size(size),
      _coordinateSystem(std::move(coordinateSystem)),
      _regions(std::move(regions)),
      _metadata(std::move(metadata)) {
    for (const MapRegion& region : _regions) {
        if (region.path.isEmpty())
            throw std::invalid_argument("map region without a path: " + region.id.toStdString());
    }
}

MapBundle MapBundle::researchSiteMap() {
    using S = MapRegionState;
    return MapBundle(
        QStringLiteral("research_site_map_v1"), QStringLiteral("科研任务地图"), QSizeF(5120, 3200),
        QStringLiteral("image_pixel"),
        {
            builtInRegion(
                "subject_recruit", "受试者招募", "subject", S::normal, 10,
                {{520, 540}, {1380, 420}, {1740, 1020}, {1420, 1660}, {620, 1460}, {300, 920}}),
            builtInRegion(
                "assessment_lab", "评估实验室", "evaluator", S::highlighted, 20,
                {{1900, 520}, {2980, 460}, {3320, 1120}, {2820, 1740}, {1940, 1540}, {1600, 960}}),
            builtInRegion("device_room", "设备采集室", "device", S::normal, 30,
                          {{3500, 760}, {4560, 620}, {4860, 1340}, {4260, 1940}, {3420, 1640}}),
            builtInRegion("report_center", "报告中心", "report", S::normal, 40,
                          {{1120, 1920}, {2200, 1860}, {2520, 2680}, {1720, 3060}, {820, 2660}}),
            builtInRegion("archive", "数据归档", "archive", S::locked, 50,
                          {{2920, 2020}, {4180, 1880}, {4780, 2540}, {4100, 3060}, {3100, 2840}}),
        });
}

bool MapBundle::timeAware() const {
    const auto it = _metadata.find("timeAware");
    return it != _metadata.end() && it->is_boolean() && it->get<bool>();
}

std::optional<MapRegion> MapBundle::regionById(const QString& id) const {
    for (const MapRegion& region : _regions) {
        if (region.id == id) return region;
    }
    return std::nullopt;
}

std::optional<MapRegion> MapBundle::hitTest(const QPointF& point) const {
    QList<MapRegion> order = _regions;
    std::stable_sort(order.begin(), order.end(),
                     [](const MapRegion& a, const MapRegion& b) { return a.zIndex > b.zIndex; });
    for (const MapRegion& region : order) {
        if (region.state != MapRegionState::disabled && region.contains(point)) return region;
    }
    return std::nullopt;
}

QList<MapRegion> MapBundle::regionsByPaintOrder() const {
    QList<MapRegion> order = _regions;
    std::stable_sort(order.begin(), order.end(),
                     [](const MapRegion& a, const MapRegion& b) { return a.zIndex < b.zIndex; });
    return order;
}

Json MapBundle::toJson() const {
    Json j = Json::object();
    j["mapId"] = _mapId;
    j["title"] = _title;
    j["size"] = Json{{"width", _size.width()}, {"height", _size.height()}};
    j["coordinateSystem"] = _coordinateSystem;
    Json regions = Json::array();
    for (const MapRegion& region : _regions) regions.push_back(region.toJson());
    j["regions"] = std::move(regions);
    if (!_metadata.empty()) j["metadata"] = _metadata;
    return j;
}

}  // namespace dizore
