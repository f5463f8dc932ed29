// Frames of the research map: one scene step of 1/60 s and one paint of the 1280 x 800 view into
// a QImage (the raster engine, software rendering), at zoom 0.35 and 2.5, in four cases: idle,
// the actor travelling with its trail and route, a time-aware map in night drizzle, and panning.
// Counters: p50 and p99 frame time over 10 s of frames, and the scene's component count at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <vector>

#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/scene/flame_map_game.h"
#include "dizore/widgets/dizore_map_view.h"
#include "framework/core/clock.h"

namespace {

enum class MapCase { idle, travelling, nightDrizzle, panning };

void sendMouse(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void BM_MapFrame(benchmark::State& state) {
    const auto mapCase = static_cast<MapCase>(state.range(0));
    const double zoom = state.range(1) / 100.0;
    const dizore::MapBundle builtIn = dizore::MapBundle::researchSiteMap();
    dizore::Json metadata = dizore::Json::object();
    if (mapCase == MapCase::nightDrizzle) {
        // 00:15 on 1 January 2026 is night with drizzle.
        framework::Clock::setFixed(QDateTime(QDate(2026, 1, 1), QTime(0, 15)));
        metadata["timeAware"] = true;
    }
    const dizore::MapBundle bundle(builtIn.mapId(), builtIn.title(), builtIn.size(),
                                   builtIn.coordinateSystem(), builtIn.regions(), metadata);
    dizore::MapRuntimeController controller;
    dizore::DizoreMapView view({.bundle = bundle,
                                .controller = &controller,
                                .onRegionTap = {},
                                .minZoom = 0.35,
                                .maxZoom = 2.5,
                                .initialZoom = zoom,
                                .initialPosition = {600, 400},
                                .runtimeOptions = {}});
    view.resize(1280, 800);
    view.game()->stop();
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const QStringList targets{"subject_recruit", "archive", "device_room", "report_center"};
    std::vector<double> times;
    int index = 0;
    QPointF pointer(1000, 400);
    if (mapCase == MapCase::panning)
        sendMouse(&view, QEvent::MouseButtonPress, pointer, Qt::LeftButton);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (mapCase == MapCase::travelling && index % 120 == 0)
            controller.selectRegion(targets[(index / 120) % targets.size()]);
        if (mapCase == MapCase::panning) {
            pointer.rx() += (index / 200) % 2 == 0 ? -4 : 4;
            sendMouse(&view, QEvent::MouseMove, pointer, Qt::LeftButton);
        }
        view.game()->advance(1.0 / 60);
        view.render(&frame);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        ++index;
    }
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["components"] = static_cast<double>(view.game()->root().children().size());
    state.SetLabel("renderer: raster (software)");
    framework::Clock::setFixed(std::nullopt);
}

BENCHMARK(BM_MapFrame)
    ->ArgNames({"case", "zoom%"})
    ->ArgsProduct({{0, 1, 2, 3}, {35, 250}})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
