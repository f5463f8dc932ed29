#include "client/screen/subject/subject_healthy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "devserver/dev_database.h"
#include "models/api/device_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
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

TEST_F(SubjectHealthyTest, ShowsTheSummaryOfTheAccountsFirstBinding) {
    const qint64 demo = server->database().demoAccountId();
    client::SubjectHealthy page(demo, api);
    page.resize(1280, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return page.summary() && page.summary()->requestCount() > 0 &&
                   !server->requestsTo("/user/queryDeviceMergeData").isEmpty();
        },
        10000));
    EXPECT_EQ(page.summary()->panels().size(), 15);
    const auto merged = server->requestsTo("/user/queryDeviceMergeData");
    ASSERT_FALSE(merged.isEmpty());
    EXPECT_EQ(merged.first().body["userId"], demo);
    EXPECT_EQ(merged.first().body["deviceId"], 1) << "the first binding of the history";
    const QString folder = QDir::temp().filePath(QStringLiteral("export_screen_pictures"));
    QDir().mkpath(folder);
    QTest::qWait(300);
    page.grab().save(folder + QStringLiteral("/subject_healthy.png"));
}

TEST_F(SubjectHealthyTest, AnAccountBelowOneAsksForNoData) {
    client::SubjectHealthy page(0, api);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.summary() != nullptr; }, 10000));
    EXPECT_EQ(page.summary()->requestCount(), 0);
    EXPECT_TRUE(server->requestsTo("/user/queryDeviceMergeData").isEmpty());
}

}  // namespace
