#pragma once

#include <QDateTime>
#include <QSizeF>
#include <optional>

#include "dizore/scene/scene_component.h"

namespace dizore {

enum class IslandTimePhase { dawn, day, dusk, night };
enum class IslandWeatherKind { clear, cloudy, drizzle };

// 1 January is day 1, in local time.
int dayOfYear(const QDateTime& localTime);
// dawn 5-7 h, day 7-17 h, dusk 17-19 h, night otherwise.
IslandTimePhase phaseForTime(const QDateTime& localTime);
// (1000 * year + dayOfYear + 13 * hour) mod 8: 0-1 drizzle, 2-4 cloudy, 5-7 clear.
IslandWeatherKind weatherForTime(const QDateTime& localTime);

// The sky over a time-aware map: a gradient and a tint that follow the local hour, a sun or
// moon that crosses once an hour, drifting clouds and drizzle streaks. Phase and weather come
// from framework::Clock alone, renewed every frame. Covers (0, 0)-size at priority 0.
class IslandAtmosphereComponent : public SceneComponent {
public:
    explicit IslandAtmosphereComponent(QSizeF size);

    // Stores both and refreshes at once; a given override takes the place of the clock's value.
    void setOverride(std::optional<IslandTimePhase> phase,
                     std::optional<IslandWeatherKind> weather);

    IslandTimePhase phase() const { return _phase; }
    IslandWeatherKind weather() const { return _weather; }
    const QDateTime& lastTime() const { return _lastTime; }
    double cloudDrift() const { return _cloudDrift; }
    double rainPhase() const { return _rainPhase; }
    // The centre of the sun or moon in map pixels.
    QPointF celestialCenter() const;

    QRectF localBounds() const override;
    void render(QPainter& painter) override;

protected:
    void update(double dt) override;

private:
    void refreshState(const QDateTime& time);
    void drawCelestialBody(QPainter& painter) const;
    void drawClouds(QPainter& painter) const;
    void drawDrizzle(QPainter& painter) const;

    QSizeF _size;
    QDateTime _lastTime;
    IslandTimePhase _phase = IslandTimePhase::day;
    IslandWeatherKind _weather = IslandWeatherKind::clear;
    std::optional<IslandTimePhase> _phaseOverride;
    std::optional<IslandWeatherKind> _weatherOverride;
    double _cloudDrift = 0;
    double _rainPhase = 0;
};

}  // namespace dizore
