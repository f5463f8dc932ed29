#include "client/features/subject/subject_healthy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "devserver/dev_database.h"
#include "models/api/device_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/device/panel/stat_panel.h"
#include "widgets/device/user_device_healthy.h"

namespace {

class SubjectHealthyTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::DeviceApi>(dioClient);
    }
    std::shared_ptr<models::DeviceApi> api;
};

// The summary asks for the merged data of the binding its selector shows.
TEST_F(SubjectHealthyTest, ShowsTheSummaryOfTheBindingItsSelectorShows) {
    const qint64 demo = server->database().demoAccountId();
    client::SubjectHealthy page(demo, api);
    page.resize(1280, 800);
    page.show();
    const auto askedForTheShownBinding = [&] {
        const auto merged = server->requestsTo("/user/queryDeviceMergeData");
        return page.summary() && page.summary()->selected() && !merged.isEmpty() &&
               merged.last().body["deviceId"] == page.summary()->selected()->deviceId;
    };
    ASSERT_TRUE(QTest::qWaitFor(askedForTheShownBinding, 10000));
    // The panels are made a few at a time after the view.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.summary()->panels().size() == 15; }, 10000));
    EXPECT_EQ(server->requestsTo("/user/queryDeviceMergeData").first().body["userId"], demo);
    const QString folder = QDir::temp().filePath(QStringLiteral("export_screen_pictures"));
    QDir().mkpath(folder);
    QTest::qWait(300);
    page.grab().save(folder + QStringLiteral("/subject_healthy.png"));
}

// The multi-day rows summarise the readings the charts above draw: every figure is filled.
TEST_F(SubjectHealthyTest, TheSevenAndFourteenDayPanelsShowTheServedReadings) {
    client::SubjectHealthy page(server->database().demoAccountId(), api);
    page.resize(1280, 800);
    page.show();
    const auto multiDay = [&] {
        QList<const widgets::StatPanelFrame*> frames;
        if (!page.summary()) return frames;
        for (QWidget* panel : page.summary()->panels().mid(5)) {
            auto* frame = qobject_cast<const widgets::StatPanelFrame*>(panel);
            if (!frame) frame = panel->findChild<const widgets::StatPanelFrame*>();
            if (frame) frames << frame;
        }
        return frames;
    };
    const auto filled = [&] {
        const auto frames = multiDay();
        if (frames.size() != 10) return false;
        for (const auto* frame : frames) {
            if (frame->figureTexts().contains(QStringLiteral("--"))) return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(filled, 10000));
    for (const auto* frame : multiDay()) EXPECT_TRUE(frame->hint()->isHidden());
}

TEST_F(SubjectHealthyTest, AnAccountBelowOneAsksForNoData) {
    client::SubjectHealthy page(0, api);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.summary() != nullptr; }, 10000));
    EXPECT_EQ(page.summary()->requestCount(), 0);
    EXPECT_TRUE(server->requestsTo("/user/queryDeviceMergeData").isEmpty());
}

}  // namespace
