#include "client/features/map/research_dizore_map_validation_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "client/app/shell/shell_fixture.h"
#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/widgets/dizore_map_view.h"
#include "support/print_to.h"

namespace {

using dizore::MapRegionState;

class MapValidationTest : public testing_support::ShellTest {
protected:
    client::ResearchDizoreMapValidationScreen* openMap() {
        loginDemo();
        openWindow();
        router->go(QStringLiteral("/map"));
        return page<client::ResearchDizoreMapValidationScreen>();
    }

    static QPointF centreOf(const QString& id) {
        return dizore::MapBundle::researchSiteMap().regionById(id)->resolvedCenter();
    }

    static void press(client::ResearchDizoreMapValidationScreen* screen, int button) {
        screen->stateButtons().at(button)->click();
    }
};

TEST_F(MapValidationTest, ShowsTheTappedRegionAndSetsItsState) {
    client::ResearchDizoreMapValidationScreen* screen = openMap();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(appStore->showNavBar()) << "the map hides the sidebar";
    EXPECT_EQ(screen->regionLabel()->text(), QStringLiteral("区域：未选择区域"));
    EXPECT_EQ(screen->moduleLabel()->text(), QStringLiteral("模块：-"));
    for (QPushButton* button : screen->stateButtons()) EXPECT_FALSE(button->isEnabled());
    EXPECT_DOUBLE_EQ(screen->mapView()->zoom(), 0.35) << "the requested zoom is clamped";
    dizore::MapRuntimeController* controller = screen->controller();
    EXPECT_EQ(controller->stateFor(QStringLiteral("assessment_lab")), MapRegionState::highlighted);

    screen->mapView()->tapAt(centreOf(QStringLiteral("archive")));
    EXPECT_EQ(screen->regionLabel()->text(), QStringLiteral("区域：数据归档"));
    EXPECT_EQ(screen->moduleLabel()->text(), QStringLiteral("模块：archive"));
    EXPECT_EQ(controller->selectedRegionId(), QStringLiteral("archive"));
    press(screen, 3);
    EXPECT_EQ(controller->stateFor(QStringLiteral("archive")), MapRegionState::normal);
    savePicture(QStringLiteral("map_validation"));

    QSignalSpy changes(controller, &dizore::MapRuntimeController::changed);
    press(screen, 1);
    press(screen, 1);
    EXPECT_EQ(changes.size(), 1) << "a second lock changes nothing";

    screen->mapView()->tapAt(QPointF(5000, 100));
    EXPECT_FALSE(controller->selectedRegionId()) << "a miss clears the map's selection";
    EXPECT_EQ(screen->regionLabel()->text(), QStringLiteral("区域：数据归档"));
    press(screen, 0);
    EXPECT_EQ(controller->stateFor(QStringLiteral("archive")), MapRegionState::highlighted);
}

TEST_F(MapValidationTest, ADisabledRegionIgnoresTapsUntilItIsRestored) {
    client::ResearchDizoreMapValidationScreen* screen = openMap();
    ASSERT_NE(screen, nullptr);
    dizore::MapRuntimeController* controller = screen->controller();
    screen->mapView()->tapAt(centreOf(QStringLiteral("device_room")));
    press(screen, 2);
    EXPECT_EQ(controller->stateFor(QStringLiteral("device_room")), MapRegionState::disabled);

    screen->mapView()->tapAt(centreOf(QStringLiteral("subject_recruit")));
    EXPECT_EQ(screen->regionLabel()->text(), QStringLiteral("区域：受试者招募"));
    screen->mapView()->tapAt(centreOf(QStringLiteral("device_room")));
    EXPECT_EQ(screen->regionLabel()->text(), QStringLiteral("区域：受试者招募"))
        << "a disabled region counts as outside every region";
    EXPECT_FALSE(controller->selectedRegionId());
}

}  // namespace
