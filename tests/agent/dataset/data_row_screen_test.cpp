#include "agent/dataset/data_row_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "models/api/dataset_api.h"
#include "models/api/rag_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class DataRowScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        datasetApi = std::make_shared<models::DatasetApi>(dioClient);
        dataset = runTask(datasetApi->queryStudioDatasets()).front();
    }
    std::shared_ptr<models::DatasetApi> datasetApi;
    models::StudioDataset dataset;
};

TEST_F(DataRowScreenTest, StoredRowsShowInPagesWithAnUnknownRowMarked) {
    agent::DataRowScreen screen(dataset.id, datasetApi,
                                std::make_shared<models::RagApi>(dioClient));
    screen.resize(1280, 800);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("dataRowTitle"))->text(),
              QStringLiteral("数据操控台"));
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.page().has_value(); }));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("dataRowTitle"))->text(), dataset.name);
    EXPECT_EQ(screen.page()->total(), 45);
    EXPECT_EQ(screen.findChildren<QLabel*>(QStringLiteral("dataRowUnknown")).size(), 1);
    EXPECT_FALSE(screen.findChildren<QLabel*>(QStringLiteral("dataRowAnswer")).isEmpty());

    screen.loadPage(3);
    ASSERT_TRUE(waitUntil([&] { return screen.page()->page.current == 3; }));
    EXPECT_EQ(screen.page()->result->size(), 5);

    QStringList pushed;
    const auto handle = framework::Application::on(
        framework::EventType::routerPush,
        [&](const QVariant& path) { pushed.append(path.toString()); }, true);
    screen.findChild<QPushButton*>(QStringLiteral("dataRowAdd"))->click();
    framework::Application::off(framework::EventType::routerPush, handle);
    EXPECT_EQ(pushed,
              QStringList{QStringLiteral("/dataset/detail/") + QString::number(dataset.id)});
}

TEST_F(DataRowScreenTest, AFailedDatasetRequestAsksForNoPage) {
    const QString path =
        QStringLiteral("/workbench/queryStudioDataset/") + QString::number(dataset.id);
    server->injectFault(path, {.envelopeCode = 500});
    agent::DataRowScreen screen(dataset.id, datasetApi,
                                std::make_shared<models::RagApi>(dioClient));
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return !server->requestsTo(path).isEmpty(); }));
    QTest::qWait(100);
    EXPECT_FALSE(screen.page().has_value());
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/queryChunkJsonlPage")).isEmpty());
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("dataRowTitle"))->text(),
              QStringLiteral("数据操控台"));
}

}  // namespace
