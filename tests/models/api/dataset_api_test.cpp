#include "models/api/dataset_api.h"

#include <gtest/gtest.h>

#include "models/api/api_test_fixture.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

class DatasetApiTest : public models_test::ApiTest {};

TEST_F(DatasetApiTest, ListsOneDatasetAndTheCodeCheckAsOneSegment) {
    login();
    models::DatasetApi api(dioClient);
    const QList<models::StudioDataset> all = runTask(api.queryStudioDatasets());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].typeLabel(), QStringLiteral("RAG数据"));
    EXPECT_EQ(runTask(api.queryStudioDataset(all[0].id)), all[0]);
    EXPECT_EQ(runTask(api.queryStudioDatasetsByProject(-1, 1)), all);

    EXPECT_TRUE(runTask(api.globalCodeExist(QStringLiteral("kb01"))));
    EXPECT_TRUE(runTask(api.globalCodeExist(all[0].code)));
    EXPECT_FALSE(runTask(api.globalCodeExist(QStringLiteral("a/b"))));
    EXPECT_EQ(server->requestsTo("/workbench/globalCodeExist/a%2Fb").size() +
                  server->requestsTo("/workbench/globalCodeExist/a/b").size(),
              1)
        << "one segment";

    server->injectFault("/workbench/globalCodeExist/kb01",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":"yes"})")});
    failure(api.globalCodeExist(QStringLiteral("kb01")));
    EXPECT_THROW(models::StudioDataset::fromJson(models_test::j(R"({"id": 1, "name": "a"})")),
                 framework::JsonTypeError);
}

}  // namespace
