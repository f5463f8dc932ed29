#include "dizore/scene/flame_map_game.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/scene/island_atmosphere_component.h"
#include "dizore/scene/map_components.h"
#include "support/print_to.h"

namespace {

using dizore::FlameMapGame;
using dizore::MapBundle;
using dizore::MapRuntimeController;
using dizore::NavigationPathComponent;

template <class T>
QList<T*> componentsOf(const FlameMapGame& game) {
    QList<T*> found;
    for (const auto& child : game.root().children()) {
        if (auto* c = dynamic_cast<T*>(child.get())) found.append(c);
    }
    return found;
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

class FlameMapGameTest : public ::testing::Test {
protected:
    FlameMapGameTest() { controller.attachBundle(MapBundle::researchSiteMap()); }

    std::unique_ptr<FlameMapGame> loadedGame() {
        auto game = std::make_unique<FlameMapGame>(&controller, QPointF(0, 0),
                                                   dizore::FlameMapRuntimeOptions{}, 0.35);
        game->load();
        return game;
    }

    MapRuntimeController controller;
};

TEST_F(FlameMapGameTest, LoadBuildsTheWorldInPaintOrderAndAppliesTheLastCamera) {
    FlameMapGame game(&controller, QPointF(10, 20), {}, 0.5);
    game.setCameraTransform(QPointF(300, 400), 0.8);
    EXPECT_FALSE(game.cameraReady());
    EXPECT_EQ(game.cameraPosition(), QPointF(0, 0)) << "before load the values only wait";
    game.load();
    EXPECT_TRUE(game.cameraReady());
    EXPECT_EQ(game.cameraPosition(), QPointF(300, 400));
    EXPECT_DOUBLE_EQ(game.cameraZoom(), 0.8);
    game.setCameraTransform(QPointF(1, 2), 2);
    EXPECT_EQ(game.cameraPosition(), QPointF(1, 2)) << "after load they apply at once";

    QStringList regionOrder;
    for (auto* region : componentsOf<dizore::RegionComponent>(game)) {
        regionOrder << region->region().id;
        EXPECT_EQ(region->priority(), region->region().zIndex);
        EXPECT_EQ(region->position(), region->region().bounds().topLeft());
    }
    EXPECT_EQ(regionOrder, (QStringList{"subject_recruit", "assessment_lab", "device_room",
                                        "report_center", "archive"}));
    EXPECT_FALSE(game.atmosphere()) << "the built-in map is not time-aware";
    ASSERT_TRUE(game.actor());
    EXPECT_EQ(game.actor()->position(), QPointF(1020, 1040));
    EXPECT_EQ(game.actor()->priority(), 120);
    const auto rects = componentsOf<dizore::RectangleComponent>(game);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0]->priority(), -2);
    EXPECT_EQ(rects[1]->priority(), 1000);
}

TEST_F(FlameMapGameTest, TheActorStartsAtTheFirstPathPointOrTheMapCentre) {
    dizore::FlameMapRuntimeOptions options;
    options.navigationPaths = {{QStringLiteral("p"), {{50, 60}, {70, 80}}, Qt::red}};
    FlameMapGame withPath(&controller, {}, options, 1);
    withPath.load();
    EXPECT_EQ(withPath.actor()->position(), QPointF(50, 60));

    MapRuntimeController empty;
    empty.attachBundle(MapBundle(QStringLiteral("e"), QStringLiteral("t"), QSizeF(5120, 3200),
                                 QStringLiteral("image_pixel"), {}));
    FlameMapGame bare(&empty, {}, {}, 1);
    bare.load();
    EXPECT_EQ(bare.actor()->position(), QPointF(2560, 1600));
}

TEST_F(FlameMapGameTest, SelectingSendsTheActorAlongAFadingRoute) {
    auto game = loadedGame();
    game->stop();
    controller.selectRegion(QStringLiteral("device_room"));
    auto routes = componentsOf<NavigationPathComponent>(*game);
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes[0]->path().id, QStringLiteral("selection_route"));
    EXPECT_EQ(routes[0]->path().points, (QList<QPointF>{{1020, 1040}, {4140, 1280}}));
    EXPECT_EQ(routes[0]->priority(), 170);
    EXPECT_EQ(routes[0]->path().color, QColor::fromRgba(0xFFFACC15));

    game->advance(1);
    EXPECT_NEAR(distance(game->actor()->position(), QPointF(1020, 1040)), 520, 1e-6)
        << "520 map pixels per second";
    const QPointF midway = game->actor()->position();

    controller.selectRegion(QStringLiteral("report_center"));
    routes = componentsOf<NavigationPathComponent>(*game);
    ASSERT_EQ(routes.size(), 2) << "the earlier route stays until its own time is up";
    EXPECT_EQ(routes[1]->path().points.first(), midway) << "restarts from where the actor is";

    for (int i = 0; i < 23; ++i) game->advance(0.1);
    EXPECT_EQ(componentsOf<NavigationPathComponent>(*game).size(), 1) << "3.2 s after the first";
    for (int i = 0; i < 10; ++i) game->advance(0.1);
    EXPECT_TRUE(componentsOf<NavigationPathComponent>(*game).isEmpty());
    EXPECT_EQ(game->actor()->position(), QPointF(1670, 2460)) << "arrived";

    controller.clearSelection();
    controller.selectRegion(QStringLiteral("report_center"));
    EXPECT_TRUE(componentsOf<NavigationPathComponent>(*game).isEmpty())
        << "the centre it last went to draws no route";
    EXPECT_EQ(game->lastActorTarget(), QPointF(1670, 2460));
}

TEST_F(FlameMapGameTest, TheOutlineFollowsSelectionAndStateAndTrailsStayBounded) {
    auto game = loadedGame();
    dizore::RegionComponent* device = nullptr;
    for (auto* region : componentsOf<dizore::RegionComponent>(*game)) {
        if (region->region().id == QStringLiteral("device_room")) device = region;
    }
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->showsOutline());
    controller.selectRegion(QStringLiteral("device_room"));
    EXPECT_TRUE(device->showsOutline());
    controller.setRegionState(QStringLiteral("device_room"), dizore::MapRegionState::disabled);
    EXPECT_TRUE(device->showsOutline()) << "a disabled selected region keeps its outline";
    EXPECT_EQ(dizore::RegionComponent::outlineColor(dizore::MapRegionState::disabled).rgb(),
              QColor::fromRgb(0x94A3B8).rgb());

    // Ten simulated minutes of travel back and forth: the item count stays flat.
    const QStringList targets{"subject_recruit", "archive"};
    qsizetype largest = 0;
    for (int frame = 0; frame < 600 * 60; ++frame) {
        if (frame % 300 == 0) controller.selectRegion(targets[(frame / 300) % 2]);
        game->advance(1.0 / 60);
        largest = std::max(largest, static_cast<qsizetype>(game->root().children().size()));
    }
    EXPECT_LT(largest, 40);
    EXPECT_GT(componentsOf<dizore::TrailParticleComponent>(*game).size(), 0);
}

TEST_F(FlameMapGameTest, ATimeAwareBundleGetsTheSkyBelowTheRegions) {
    MapRuntimeController timed;
    const MapBundle builtIn = MapBundle::researchSiteMap();
    timed.attachBundle(MapBundle(builtIn.mapId(), builtIn.title(), builtIn.size(),
                                 builtIn.coordinateSystem(), builtIn.regions(),
                                 dizore::Json{{"timeAware", true}}));
    FlameMapGame game(&timed, {}, {}, 1);
    game.load();
    ASSERT_TRUE(game.atmosphere());
    EXPECT_EQ(game.atmosphere()->priority(), 0);
}

TEST_F(FlameMapGameTest, RemovedScenesStopListening) {
    auto game = loadedGame();
    game.reset();
    controller.selectRegion(QStringLiteral("archive"));
    controller.setRegionState(QStringLiteral("archive"), dizore::MapRegionState::normal);
    SUCCEED() << "no listener of a gone scene ran";
}

}  // namespace
