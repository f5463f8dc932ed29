#include "dizore/scene/island_atmosphere_component.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "dizore/scene/glow_pixmap.h"
#include "framework/core/clock.h"

namespace dizore {

namespace {

struct PhaseLook {
    QRgb sky[3];
    QRgb tint;
    QRgb cloud;
    double cloudAlpha;
    QRgb glow;
    QRgb body;
    double k0;
    double kS;
};

const PhaseLook& lookFor(IslandTimePhase phase) {
    static const PhaseLook looks[] = {
        {{0x66FFD4A6, 0x220F172A, 0x12000000},
         0x55FFD7A8,
         0xFFF7F3EE,
         0.28,
         0x88FFF0C4,
         0xFFFFF3CF,
         0.22,
         -0.06},
        {{0x2200C8FF, 0x110B1B33, 0x00000000},
         0x11FFFFFF,
         0xFFF8FCFF,
         0.34,
         0x55FFF4C8,
         0xFFFFE47A,
         0.12,
         0.03},
        {{0x88FFB06A, 0x44183A5E, 0x26000000},
         0x559B7BFF,
         0xFFF3F0EA,
         0.24,
         0x88FFD8A8,
         0xFFFFE1A8,
         0.18,
         0.04},
        {{0xCC06101F, 0x88172639, 0x55000000},
         0x8822304D,
         0xFFD8E2F2,
         0.16,
         0x88DDE8FF,
         0xFFE8EEF9,
         0.16,
         0.02},
    };
    return looks[static_cast<int>(phase)];
}

QColor argb(QRgb value) { return QColor::fromRgba(value); }

double positiveMod(double value, double modulus) {
    const double r = std::fmod(value, modulus);
    return r < 0 ? r + modulus : r;
}

}  // namespace

int dayOfYear(const QDateTime& localTime) { return localTime.date().dayOfYear(); }

IslandTimePhase phaseForTime(const QDateTime& localTime) {
    const int h = localTime.time().hour();
    if (h >= 5 && h < 7) return IslandTimePhase::dawn;
    if (h >= 7 && h < 17) return IslandTimePhase::day;
    if (h >= 17 && h < 19) return IslandTimePhase::dusk;
    return IslandTimePhase::night;
}

IslandWeatherKind weatherForTime(const QDateTime& localTime) {
    const long long w =
        (1000LL * localTime.date().year() + dayOfYear(localTime) + 13LL * localTime.time().hour()) %
        8;
    const long long v = w < 0 ? w + 8 : w;
    if (v <= 1) return IslandWeatherKind::drizzle;
    if (v <= 4) return IslandWeatherKind::cloudy;
    return IslandWeatherKind::clear;
}

IslandAtmosphereComponent::IslandAtmosphereComponent(QSizeF size)
    : SceneComponent(0), _size(size), _lastTime(framework::Clock::now().toLocalTime()) {}

void IslandAtmosphereComponent::setOverride(std::optional<IslandTimePhase> phase,
                                            std::optional<IslandWeatherKind> weather) {
    _phaseOverride = phase;
    _weatherOverride = weather;
    refreshState(framework::Clock::now().toLocalTime());
}

void IslandAtmosphereComponent::refreshState(const QDateTime& time) {
    const QTime now = time.time();
    const QTime last = _lastTime.time();
    if (now.minute() != last.minute() || now.hour() != last.hour()) _lastTime = time;
    _phase = _phaseOverride.value_or(phaseForTime(time));
    _weather = _weatherOverride.value_or(weatherForTime(time));
}

void IslandAtmosphereComponent::update(double dt) {
    _cloudDrift = positiveMod(_cloudDrift + 18 * dt, _size.width() + 420);
    _rainPhase = positiveMod(_rainPhase + 3.2 * dt, 2 * std::numbers::pi);
    refreshState(framework::Clock::now().toLocalTime());
}

QRectF IslandAtmosphereComponent::localBounds() const {
    // The glow of the sun may reach above the map's top edge.
    return QRectF(QPointF(0, 0), _size).adjusted(-160, -160, 160, 160);
}

QPointF IslandAtmosphereComponent::celestialCenter() const {
    const double p = _lastTime.time().minute() / 60.0;
    const double s = std::sin(std::numbers::pi * p);
    const PhaseLook& look = lookFor(_phase);
    return QPointF(_size.width() * (0.14 + 0.74 * p), _size.height() * (look.k0 + look.kS * s));
}

void IslandAtmosphereComponent::render(QPainter& painter) {
    const QRectF r(QPointF(0, 0), _size);
    const PhaseLook& look = lookFor(_phase);
    QLinearGradient sky(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    sky.setColorAt(0, argb(look.sky[0]));
    sky.setColorAt(0.5, argb(look.sky[1]));
    sky.setColorAt(1, argb(look.sky[2]));
    painter.fillRect(r, sky);
    drawCelestialBody(painter);
    drawClouds(painter);
    if (_weather == IslandWeatherKind::drizzle) drawDrizzle(painter);
    painter.fillRect(r, argb(look.tint));
}

void IslandAtmosphereComponent::drawCelestialBody(QPainter& painter) const {
    const PhaseLook& look = lookFor(_phase);
    const bool night = _phase == IslandTimePhase::night;
    const QPointF c = celestialCenter();
    const QPixmap& glow = glowPixmap(argb(look.glow), night ? 56 : 66, 28);
    painter.drawPixmap(c - QPointF(glow.width() / 2.0, glow.height() / 2.0), glow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argb(look.body));
    const double body = night ? 28 : 34;
    painter.drawEllipse(c, body, body);
    if (night) {
        painter.setBrush(argb(0xFF020617));
        painter.drawEllipse(c + QPointF(10, -4), 22, 22);
    }
}

void IslandAtmosphereComponent::drawClouds(QPainter& painter) const {
    const PhaseLook& look = lookFor(_phase);
    QColor colour = argb(look.cloud);
    colour.setAlphaF(look.cloudAlpha);
    const double w = _size.width(), h = _size.height();
    const struct {
        double x, drift, y, size;
    } clouds[] = {{0.14, 0.35, 0.13, 112},
                  {0.52, 0.20, 0.10, 138},
                  {0.86, 0.28, 0.17, 102},
                  {0.31, 0.22, 0.32, 124},
                  {0.68, 0.18, 0.28, 96}};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const auto& cloud : clouds) {
        const double x = cloud.x * w + cloud.drift * _cloudDrift;
        const QPointF c(positiveMod(x, w + 220) - 110, cloud.y * h);
        const double z = cloud.size;
        painter.drawEllipse(c + QPointF(-0.55 * z, 0), 0.46 * z, 0.46 * z);
        painter.drawEllipse(c + QPointF(0, -0.18 * z), 0.58 * z, 0.58 * z);
        painter.drawEllipse(c + QPointF(0.5 * z, 0), 0.4 * z, 0.4 * z);
        painter.drawRoundedRect(QRectF(c.x() - 0.75 * z, c.y() - 0.36 * z, 1.5 * z, 0.72 * z),
                                0.34 * z, 0.34 * z);
    }
}

void IslandAtmosphereComponent::drawDrizzle(QPainter& painter) const {
    QPen pen(argb(0x80D6ECFF), 1.8);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double w = _size.width();
    const int columns = static_cast<int>(std::ceil(w / 34));
    const double m = positiveMod(40 * _rainPhase, 34);
    const double b = 0.04 * _size.height();
    for (int i = 0; i < columns; ++i) {
        const double x = 34.0 * i + m;
        const double y1 = b + 10 * (i % 5);
        painter.drawLine(QPointF(x, y1), QPointF(x - 6, y1 + 16 + 4 * (i % 3)));
        const double y2 = b + 8 * (i % 7);
        painter.drawLine(QPointF(x + 280, y2 + 110), QPointF(x + 274, y2 + 128));
    }
}

}  // namespace dizore
