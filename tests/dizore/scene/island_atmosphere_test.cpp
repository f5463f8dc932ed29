#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "dizore/scene/island_atmosphere_component.h"
#include "dizore/scene/scene_world.h"
#include "framework/core/clock.h"
#include "support/print_to.h"

namespace {

using dizore::IslandTimePhase;
using dizore::IslandWeatherKind;

QDateTime local(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

class IslandAtmosphereTest : public ::testing::Test {
protected:
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
};

TEST_F(IslandAtmosphereTest, PhaseFollowsTheLocalHour) {
    const struct {
        int hour, minute;
        IslandTimePhase phase;
    } cases[] = {{6, 59, IslandTimePhase::dawn},  {7, 0, IslandTimePhase::day},
                 {16, 59, IslandTimePhase::day},  {17, 0, IslandTimePhase::dusk},
                 {18, 59, IslandTimePhase::dusk}, {19, 0, IslandTimePhase::night},
                 {4, 59, IslandTimePhase::night}, {5, 0, IslandTimePhase::dawn},
                 {0, 0, IslandTimePhase::night}};
    for (const auto& c : cases) {
        EXPECT_EQ(dizore::phaseForTime(local(2026, 3, 1, c.hour, c.minute)), c.phase)
            << c.hour << ":" << c.minute;
    }
}

TEST_F(IslandAtmosphereTest, WeatherChangesWithTheHourAndTheDay) {
    EXPECT_EQ(dizore::dayOfYear(local(2026, 1, 1, 0, 30)), 1);
    EXPECT_EQ(dizore::dayOfYear(local(2026, 12, 31, 23, 0)), 365);
    EXPECT_EQ(dizore::weatherForTime(local(2026, 1, 1, 0, 30)), IslandWeatherKind::drizzle);
    EXPECT_EQ(dizore::weatherForTime(local(2026, 1, 1, 1, 30)), IslandWeatherKind::clear);
    // (2026000 + 2 + 13 * 0) mod 8 = 2.
    EXPECT_EQ(dizore::weatherForTime(local(2026, 1, 2, 0, 0)), IslandWeatherKind::cloudy);
}

TEST_F(IslandAtmosphereTest, TheLayerRenewsItsStateEachFrameFromTheClock) {
    framework::Clock::setFixed(local(2026, 1, 1, 0, 15));
    dizore::SceneWorld world;
    auto* sky =
        world.root().add(std::make_unique<dizore::IslandAtmosphereComponent>(QSizeF(1000, 600)));
    sky->setOverride(std::nullopt, std::nullopt);
    EXPECT_EQ(sky->phase(), IslandTimePhase::night);
    EXPECT_EQ(sky->weather(), IslandWeatherKind::drizzle);
    const QPointF moonAt15 = sky->celestialCenter();
    EXPECT_DOUBLE_EQ(moonAt15.x(), 1000 * (0.14 + 0.74 * 0.25));

    framework::Clock::setFixed(local(2026, 1, 1, 1, 0));
    world.advance(0.5);
    EXPECT_EQ(sky->weather(), IslandWeatherKind::clear) << "within one frame of the new hour";
    EXPECT_EQ(sky->lastTime(), local(2026, 1, 1, 1, 0));
    EXPECT_DOUBLE_EQ(sky->cloudDrift(), 9);
    EXPECT_DOUBLE_EQ(sky->rainPhase(), 1.6);
    EXPECT_DOUBLE_EQ(sky->celestialCenter().x(), 1000 * 0.14) << "minute 0 starts a crossing";

    framework::Clock::setFixed(local(2026, 1, 1, 1, 0).addSecs(40));
    world.advance(0.016);
    EXPECT_EQ(sky->lastTime(), local(2026, 1, 1, 1, 0)) << "the body moves once per minute";

    sky->setOverride(IslandTimePhase::day, IslandWeatherKind::drizzle);
    EXPECT_EQ(sky->phase(), IslandTimePhase::day);
    EXPECT_EQ(sky->weather(), IslandWeatherKind::drizzle);
}

// Streaks are drawn only in drizzle: the band where they fall differs between the weathers.
TEST_F(IslandAtmosphereTest, DrizzleStreaksShowOnlyInDrizzle) {
    auto bandOf = [](IslandWeatherKind weather) {
        dizore::IslandAtmosphereComponent sky(QSizeF(680, 400));
        sky.setOverride(IslandTimePhase::night, weather);
        QImage image(680, 400, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        sky.render(painter);
        painter.end();
        return image.copy(0, 400 * 0.04 + 110, 680, 40);
    };
    EXPECT_NE(bandOf(IslandWeatherKind::drizzle), bandOf(IslandWeatherKind::cloudy));
    EXPECT_EQ(bandOf(IslandWeatherKind::clear), bandOf(IslandWeatherKind::cloudy));
}

}  // namespace
