#include "dizore/widgets/dizore_map_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/scene/flame_map_game.h"
#include "support/print_to.h"

namespace {

using dizore::DizoreMapView;
using dizore::MapBundle;
using dizore::MapRegion;
using dizore::MapRuntimeController;

class DizoreMapViewTest : public ::testing::Test {
protected:
    DizoreMapView::Settings settings(MapRuntimeController* c, QPointF position = {0, 0}) {
        return {.bundle = MapBundle::researchSiteMap(),
                .controller = c,
                .onRegionTap = [this](const MapRegion& r) { taps << r.id; },
                .minZoom = 0.35,
                .maxZoom = 2.5,
                .initialZoom = 0.28,
                .initialPosition = position,
                .runtimeOptions = {}};
    }

    static void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static void drag(QWidget* w, QPointF from, QPointF to) {
        mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    static void click(QWidget* w, QPointF at) {
        mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, at + QPointF(2, 1), Qt::NoButton);
    }
    static void wheel(QWidget* w, QPointF at, int delta) {
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }

    MapRuntimeController controller;
    QStringList taps;
};

TEST_F(DizoreMapViewTest, StartsClampedAndDragsPanWithinTheMap) {
    DizoreMapView view(settings(&controller, QPointF(-50, -40)));
    view.resize(960, 740);
    view.show();
    EXPECT_DOUBLE_EQ(view.zoom(), 0.35);
    EXPECT_EQ(view.position(), QPointF(-50, -40)) << "the start position is not clamped";
    EXPECT_EQ(view.game()->cameraPosition(), QPointF(-50, -40));

    drag(&view, QPointF(600, 300), QPointF(500, 300));
    EXPECT_NEAR(view.position().x(), -50 + 100 / 0.35, 1e-9) << "moved by drag / zoom";
    EXPECT_EQ(view.position().y(), 0) << "the first gesture clamps the start";
    EXPECT_EQ(view.game()->cameraPosition(), view.position());

    drag(&view, QPointF(900, 300), QPointF(10, 300));
    drag(&view, QPointF(900, 300), QPointF(10, 300));
    EXPECT_NEAR(view.position().x(), 5120 - 960 / 0.35, 1e-9) << "stops at the right edge";
    EXPECT_TRUE(taps.isEmpty()) << "a drag is no tap";
}

TEST_F(DizoreMapViewTest, AViewWiderThanTheMapStaysPinnedAtZero) {
    DizoreMapView view(settings(&controller));
    view.resize(2000, 700);
    drag(&view, QPointF(1500, 300), QPointF(100, 300));
    EXPECT_EQ(view.position().x(), 0);
}

TEST_F(DizoreMapViewTest, ZoomKeepsThePointUnderThePointerAndStopsAtTheLimits) {
    DizoreMapView view(settings(&controller, QPointF(100, 100)));
    view.resize(960, 740);
    const QPointF pointer(400, 300);
    const QPointF before = view.screenToMap(pointer);
    wheel(&view, pointer, 120);
    EXPECT_NEAR(view.zoom(), 0.385, 1e-9);
    EXPECT_NEAR(view.screenToMap(pointer).x(), before.x(), 1e-9);
    EXPECT_NEAR(view.screenToMap(pointer).y(), before.y(), 1e-9);
    for (int i = 0; i < 40; ++i) wheel(&view, pointer, 120);
    EXPECT_DOUBLE_EQ(view.zoom(), 2.5);
    for (int i = 0; i < 60; ++i) wheel(&view, pointer, -120);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.35);
    EXPECT_DOUBLE_EQ(view.game()->cameraZoom(), 0.35);
}

TEST_F(DizoreMapViewTest, APinchZoomsAroundTheFingers) {
    DizoreMapView view(settings(&controller, QPointF(200, 100)));
    view.resize(960, 740);
    const QPointF fingers(400, 300);
    const QPointF before = view.screenToMap(fingers);
    auto pinch = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, fingers,
                                  fingers, view.mapToGlobal(fingers), value, QPointF());
        QApplication::sendEvent(&view, &event);
    };
    pinch(Qt::BeginNativeGesture, 0);
    pinch(Qt::ZoomNativeGesture, 0.5);
    EXPECT_NEAR(view.zoom(), 0.525, 1e-9);
    EXPECT_NEAR(view.screenToMap(fingers).x(), before.x(), 1e-9);
    EXPECT_NEAR(view.screenToMap(fingers).y(), before.y(), 1e-9);
    pinch(Qt::ZoomNativeGesture, 9);
    EXPECT_DOUBLE_EQ(view.zoom(), 2.5);
    pinch(Qt::EndNativeGesture, 0);
}

TEST_F(DizoreMapViewTest, TapsSelectOrClearThroughTheController) {
    DizoreMapView view(settings(&controller));
    view.resize(960, 740);
    const double z = view.zoom();
    click(&view, QPointF(1020, 1040) * z);
    EXPECT_EQ(controller.selectedRegionId(), QStringLiteral("subject_recruit"));
    EXPECT_EQ(taps, QStringList{"subject_recruit"});

    click(&view, QPointF(100, 100) * z);
    EXPECT_FALSE(controller.selectedRegionId()) << "empty map clears the selection";
    EXPECT_EQ(taps.size(), 1);

    controller.setRegionState(QStringLiteral("device_room"), dizore::MapRegionState::disabled);
    view.tapAt(QPointF(4140, 1280));
    EXPECT_FALSE(controller.selectedRegionId());
    EXPECT_EQ(taps.size(), 1) << "a disabled region is never reported";
    view.tapAt(QPointF(3800, 2460));
    EXPECT_EQ(controller.selectedRegionId(), QStringLiteral("archive")) << "locked still selects";
    EXPECT_EQ(taps.last(), QStringLiteral("archive"));
}

TEST_F(DizoreMapViewTest, AnotherControllerGetsTheBundleAndAFreshScene) {
    DizoreMapView view(settings(&controller));
    view.resize(960, 740);
    drag(&view, QPointF(600, 300), QPointF(500, 300));
    const QPointF camera = view.position();
    dizore::FlameMapGame* first = view.game();

    view.setSettings(settings(&controller));
    EXPECT_EQ(view.game(), first) << "same controller, same start: nothing changes";
    EXPECT_EQ(view.position(), camera);
    view.setSettings(settings(&controller, QPointF(300, 200)));
    EXPECT_EQ(view.position(), QPointF(300, 200));
    EXPECT_EQ(view.game()->cameraPosition(), QPointF(300, 200));

    MapRuntimeController other;
    other.selectRegion(QStringLiteral("archive"));
    view.setSettings(settings(&other, QPointF(300, 200)));
    EXPECT_EQ(view.controller(), &other);
    ASSERT_TRUE(other.bundle());
    EXPECT_FALSE(other.selectedRegionId()) << "attaching cleared its selection";
    EXPECT_EQ(other.stateFor(QStringLiteral("archive")), dizore::MapRegionState::locked);
    EXPECT_EQ(view.game()->cameraPosition(), QPointF(300, 200));
    EXPECT_TRUE(view.game()->cameraReady());
}

TEST_F(DizoreMapViewTest, PaintsTheMapWithItsNames) {
    DizoreMapView view(settings(&controller));
    view.resize(1280, 800);
    controller.selectRegion(QStringLiteral("assessment_lab"));
    const QImage picture = view.grab().toImage();
    // The name of "subject_recruit" is drawn in near-white at its centre on the dark backdrop.
    const QPoint centre = (QPointF(1020, 1040) * view.zoom()).toPoint();
    bool light = false;
    for (int dx = -20; dx <= 20 && !light; ++dx) {
        light = qGray(picture.pixel(centre + QPoint(dx, 0))) > 200;
    }
    EXPECT_TRUE(light);
    EXPECT_LT(qGray(picture.pixel(5, 795)), 60) << "outside the names the scene is dark";
}

}  // namespace
