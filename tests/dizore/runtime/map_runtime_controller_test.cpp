#include "dizore/runtime/map_runtime_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "dizore/runtime/flame_map_runtime_options.h"
#include "support/print_to.h"

namespace {

using dizore::MapBundle;
using dizore::MapRegionState;
using dizore::MapRuntimeController;

TEST(MapRuntimeControllerTest, ANewControllerKnowsNothing) {
    MapRuntimeController controller;
    EXPECT_EQ(controller.stateFor(QStringLiteral("archive")), MapRegionState::normal);
    EXPECT_FALSE(controller.hitTest(QPointF(1020, 1040)));
    EXPECT_FALSE(controller.bundle());
}

TEST(MapRuntimeControllerTest, AttachingTakesTheRegionStatesOnceAndKeepsStateForTheSameBundle) {
    MapRuntimeController controller;
    QSignalSpy changes(&controller, &MapRuntimeController::changed);
    controller.attachBundle(MapBundle::researchSiteMap());
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(controller.stateFor(QStringLiteral("assessment_lab")), MapRegionState::highlighted);
    EXPECT_EQ(controller.stateFor(QStringLiteral("archive")), MapRegionState::locked);
    EXPECT_EQ(controller.stateFor(QStringLiteral("device_room")), MapRegionState::normal);

    controller.selectRegion(QStringLiteral("archive"));
    controller.setRegionState(QStringLiteral("archive"), MapRegionState::normal);
    changes.clear();
    controller.attachBundle(MapBundle::researchSiteMap());
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(controller.selectedRegionId(), QStringLiteral("archive"));
    EXPECT_EQ(controller.stateFor(QStringLiteral("archive")), MapRegionState::normal);

    const MapBundle other(QStringLiteral("other"), QStringLiteral("t"), QSizeF(10, 10),
                          QStringLiteral("image_pixel"), {});
    controller.attachBundle(other);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_FALSE(controller.selectedRegionId());
    EXPECT_EQ(controller.stateFor(QStringLiteral("archive")), MapRegionState::normal);
}

TEST(MapRuntimeControllerTest, SelectionNotifiesOnlyOnChange) {
    MapRuntimeController controller;
    controller.attachBundle(MapBundle::researchSiteMap());
    QSignalSpy changes(&controller, &MapRuntimeController::changed);
    controller.selectRegion(QStringLiteral("device_room"));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(controller.selectedCenter(), QPointF(4140, 1280));
    controller.selectRegion(QStringLiteral("device_room"));
    EXPECT_EQ(changes.size(), 1);
    controller.clearSelection();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_FALSE(controller.selectedCenter());
    controller.clearSelection();
    EXPECT_EQ(changes.size(), 2);

    controller.selectRegion(QStringLiteral("ghost"));
    EXPECT_EQ(changes.size(), 3);
    EXPECT_EQ(controller.selectedRegionId(), QStringLiteral("ghost"));
    EXPECT_FALSE(controller.selectedCenter());
}

TEST(MapRuntimeControllerTest, RegionStatesNotifyOnChangeAndADisabledRegionBlocksHits) {
    MapRuntimeController controller;
    controller.attachBundle(MapBundle::researchSiteMap());
    QSignalSpy changes(&controller, &MapRuntimeController::changed);
    controller.setRegionState(QStringLiteral("report_center"), MapRegionState::locked);
    controller.setRegionState(QStringLiteral("report_center"), MapRegionState::locked);
    EXPECT_EQ(changes.size(), 1);
    controller.setRegionState(QStringLiteral("not_in_bundle"), MapRegionState::normal);
    EXPECT_EQ(changes.size(), 2) << "a missing entry counts as different";

    const QPointF reportCentre(1670, 2460);
    ASSERT_EQ(controller.hitTest(reportCentre)->id, QStringLiteral("report_center"));
    controller.setRegionState(QStringLiteral("report_center"), MapRegionState::disabled);
    EXPECT_FALSE(controller.hitTest(reportCentre));

    // Overlapping regions: the upper one disabled here does not let the hit through.
    dizore::MapRegion lower, upper;
    lower.id = QStringLiteral("lower");
    lower.zIndex = 1;
    upper.id = QStringLiteral("upper");
    upper.zIndex = 2;
    lower.path = upper.path = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    controller.attachBundle(MapBundle(QStringLiteral("o"), QStringLiteral("t"), QSizeF(10, 10),
                                      QStringLiteral("image_pixel"), {lower, upper}));
    controller.setRegionState(QStringLiteral("upper"), MapRegionState::disabled);
    EXPECT_FALSE(controller.hitTest(QPointF(5, 5)));
}

TEST(FlameMapRuntimeOptionsTest, DefaultsAndCopyWith) {
    const dizore::FlameMapRuntimeOptions options;
    EXPECT_TRUE(options.navigationPaths.isEmpty());
    EXPECT_EQ(options.actorSpeed, 520);
    EXPECT_EQ(options.copyWith(), options);
    const dizore::FlameMapRuntimeOptions faster = options.copyWith({.actorSpeed = 100});
    EXPECT_EQ(faster.actorSpeed, 100);
    EXPECT_EQ(faster.enablePan, options.enablePan);
    EXPECT_EQ(faster.gridSpacing, 10);
}

}  // namespace
