#include "dizore/bundle/map_bundle.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/print_to.h"

namespace {

using dizore::MapBundle;
using dizore::MapRegion;
using dizore::MapRegionState;

MapRegion square(const char* id, int z, MapRegionState state, QRectF box) {
    MapRegion region;
    region.id = QString::fromUtf8(id);
    region.name = region.id;
    region.zIndex = z;
    region.state = state;
    region.path = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    return region;
}

MapBundle bundleOf(QList<MapRegion> regions) {
    return MapBundle(QStringLiteral("m"), QStringLiteral("t"), QSizeF(1000, 1000),
                     QStringLiteral("image_pixel"), std::move(regions));
}

std::optional<QString> hitId(const MapBundle& bundle, QPointF p) {
    const std::optional<MapRegion> hit = bundle.hitTest(p);
    return hit ? std::optional<QString>(hit->id) : std::nullopt;
}

TEST(MapBundleTest, TheBuiltInMapHitsRegionsAtTheirCentres) {
    const MapBundle bundle = MapBundle::researchSiteMap();
    ASSERT_EQ(bundle.regions().size(), 5);
    EXPECT_EQ(bundle.mapId(), QStringLiteral("research_site_map_v1"));
    EXPECT_EQ(bundle.size(), QSizeF(5120, 3200));
    EXPECT_FALSE(bundle.timeAware());
    const MapRegion recruit = *bundle.regionById(QStringLiteral("subject_recruit"));
    EXPECT_EQ(recruit.bounds(), QRectF(QPointF(300, 420), QPointF(1740, 1660)));
    EXPECT_EQ(recruit.resolvedCenter(), QPointF(1020, 1040));
    EXPECT_EQ(hitId(bundle, QPointF(1020, 1040)), QStringLiteral("subject_recruit"));
    EXPECT_EQ(bundle.regionById(QStringLiteral("device_room"))->resolvedCenter(),
              QPointF(4140, 1280));
    EXPECT_EQ(hitId(bundle, QPointF(100, 100)), std::nullopt);
    EXPECT_FALSE(bundle.regionById(QStringLiteral("nowhere")));
}

TEST(MapBundleTest, HitsPreferTheHigherZIndexThenBundleOrderAndSkipDisabledRegions) {
    const QRectF box(100, 100, 200, 200);
    const QPointF inside(150, 150);
    EXPECT_EQ(hitId(bundleOf({square("low", 1, MapRegionState::normal, box),
                              square("high", 5, MapRegionState::locked, box)}),
                    inside),
              QStringLiteral("high"));
    EXPECT_EQ(hitId(bundleOf({square("first", 3, MapRegionState::normal, box),
                              square("second", 3, MapRegionState::normal, box)}),
                    inside),
              QStringLiteral("first"));
    EXPECT_EQ(hitId(bundleOf({square("below", 1, MapRegionState::normal, box),
                              square("off", 9, MapRegionState::disabled, box)}),
                    inside),
              QStringLiteral("below"))
        << "a region disabled in the bundle lets the hit through";
}

TEST(MapBundleTest, PaintOrderIsLowestFirstAndStable) {
    const QRectF box(0, 0, 10, 10);
    const MapBundle bundle = bundleOf({square("c", 7, MapRegionState::normal, box),
                                       square("a", 2, MapRegionState::normal, box),
                                       square("b", 7, MapRegionState::normal, box)});
    QStringList ids;
    for (const MapRegion& region : bundle.regionsByPaintOrder()) ids << region.id;
    EXPECT_EQ(ids, (QStringList{"a", "c", "b"}));
    EXPECT_EQ(bundle.regions().first().id, QStringLiteral("c")) << "the bundle keeps its order";
}

TEST(MapRegionTest, ContainsFollowsTheEvenOddRuleOnEdgesAndVertices) {
    const MapRegion region = square("s", 0, MapRegionState::normal, QRectF(0, 0, 10, 10));
    const struct {
        QPointF point;
        bool inside;
        const char* why;
    } cases[] = {
        {{5, 5}, true, "interior"},
        {{0, 5}, true, "left edge"},
        {{5, 0}, true, "top edge"},
        {{0, 0}, true, "top-left vertex"},
        {{10, 5}, false, "right edge"},
        {{5, 10}, false, "bottom edge"},
        {{10.0005, 5}, false, "inside the pre-test margin, outside the polygon"},
        {{5, 10.0005}, false, "below, inside the pre-test margin"},
        {{-0.0005, 5}, false, "left of the edge"},
        {{10.01, 5}, false, "beyond the margin"},
    };
    for (const auto& c : cases) EXPECT_EQ(region.contains(c.point), c.inside) << c.why;

    MapRegion concave = region;
    concave.path = {{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}};
    EXPECT_FALSE(concave.contains(QPointF(5, 8))) << "the notch of a concave polygon";
    EXPECT_TRUE(concave.contains(QPointF(2, 3)));
}

TEST(MapRegionTest, ShortPathsContainNothingAndAnEmptyPathHasNoBounds) {
    MapRegion region;
    region.path = {{5, 5}};
    EXPECT_FALSE(region.contains(QPointF(5, 5)));
    region.path = {{0, 0}, {10, 10}};
    EXPECT_FALSE(region.contains(QPointF(0, 0)));
    EXPECT_FALSE(region.contains(QPointF(5, 5)));

    region.path.clear();
    EXPECT_THROW(region.bounds(), std::logic_error);
    EXPECT_THROW(region.contains(QPointF(0, 0)), std::logic_error);
    EXPECT_THROW(bundleOf({region}), std::invalid_argument) << "no bundle holds such a region";
}

TEST(MapBundleTest, WritesJsonInItsKeyOrderLeavingOutEmptyMaps) {
    const dizore::Json json = MapBundle::researchSiteMap().toJson();
    EXPECT_EQ(json.dump(), std::string(R"({"mapId":"research_site_map_v1","title":"科研任务地图",)"
                                       R"("size":{"width":5120.0,"height":3200.0},)"
                                       R"("coordinateSystem":"image_pixel","regions":[)") +
                               json["regions"][0].dump() + "," + json["regions"][1].dump() + "," +
                               json["regions"][2].dump() + "," + json["regions"][3].dump() + "," +
                               json["regions"][4].dump() + "]}");
    EXPECT_EQ(json["regions"][0].dump(),
              R"({"id":"subject_recruit","name":"受试者招募","moduleId":"subject",)"
              R"("state":"normal","zIndex":10,"pathType":"polygon","path":[[520.0,540.0],)"
              R"([1380.0,420.0],[1740.0,1020.0],[1420.0,1660.0],[620.0,1460.0],[300.0,920.0]]})");
    EXPECT_EQ(json["regions"][4]["state"], "locked");

    MapRegion region = square("r", 1, MapRegionState::disabled, QRectF(0, 0, 1, 1));
    region.entryParams = dizore::Json{{"tab", 2}};
    region.metadata = dizore::Json{{"tone", "warm"}};
    const MapBundle custom(QStringLiteral("m"), QStringLiteral("t"), QSizeF(10, 10),
                           QStringLiteral("image_pixel"), {region},
                           dizore::Json{{"timeAware", true}});
    const dizore::Json written = custom.toJson();
    EXPECT_TRUE(custom.timeAware());
    EXPECT_EQ(written["metadata"], (dizore::Json{{"timeAware", true}}));
    const dizore::Json r = written["regions"][0];
    std::vector<std::string> keys;
    for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "moduleId", "entryParams", "state",
                                              "zIndex", "pathType", "path", "metadata"}));
    EXPECT_EQ(r["state"], "disabled");
}

}  // namespace
