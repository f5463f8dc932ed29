#include "models/api/item_config_api.h"

#include <gtest/gtest.h>

#include "models/json_literal.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using testing_support::runTask;

class ItemConfigApiTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        api = std::make_shared<models::ItemConfigApi>(dio);
    }
    static devserver::Fault reply(const char* data) {
        return devserver::Fault{.body = QByteArray(R"({"code": 200, "errorMsg": null, "data": )") +
                                        data + "}"};
    }
    std::shared_ptr<models::ItemConfigApi> api;
};

TEST_F(ItemConfigApiTest, ANavigationFlowArrivesAsTextAndGroupsIntoCategories) {
    models::engine::NavFlowInfo flow = runTask(api->queryNavJsonInfo(1));
    EXPECT_EQ(flow.id, QStringLiteral("1"));
    EXPECT_EQ(flow.chatFlowType, 26);
    flow.parseCategories();
    ASSERT_EQ(flow.categories.size(), 2);
    EXPECT_EQ(flow.categories[0].contentNodes.size(), 2);
    EXPECT_EQ(server->requestsTo("/item/queryNavJsonInfo/1").size(), 1);

    for (const char* data : {R"({"id": "1", "nodes": {}})", R"("[1, 2]")", R"("not json")"}) {
        SCOPED_TRACE(data);
        server->injectFault("/item/queryNavJsonInfo/1", reply(data));
        EXPECT_THROW(runTask(api->queryNavJsonInfo(1)), framework::JsonDecodeError);
    }
    EXPECT_THROW(runTask(api->queryNavJsonInfo(9)), std::exception);
}

TEST_F(ItemConfigApiTest, CategoriesByProductLineAndByLanguage) {
    const QList<framework::NavCategory> all = runTask(api->queryConfigResources(3));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].nodeType, 5);
    EXPECT_EQ(all[0].list.size(), 4);
    const QList<framework::NavCategory> english = runTask(api->queryConfigResourcesByLanguage(2));
    EXPECT_EQ(server->requestsTo("/item/queryConfigResources/1/2").size(), 1);
    ASSERT_EQ(english.size(), 6);  // with the library's four node types
    for (const framework::NavContentNodeData& entry : english[1].list) {
        EXPECT_EQ(entry.language, 2);
    }
    EXPECT_EQ(runTask(api->queryConfigResSimples(7)).size(), 3);
    EXPECT_EQ(runTask(api->queryConfigResSimples(8))[0].id, 801);
}

TEST_F(ItemConfigApiTest, TheTenantConfiguration) {
    const models::MerchantConfigData config = runTask(api->queryAllMerchantConfig(101));
    const QList<devserver::RecordedRequest> sent =
        server->requestsTo("/item/queryAllMerchantConfig");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, models_test::j(R"({"appId": 101})"));
    EXPECT_EQ(config.packages.size(), 2);
    EXPECT_EQ(config.maps.size(), 1);
    EXPECT_EQ(config.inpatientDept[0].deptId, 2101);
    EXPECT_TRUE(config.providerConfig().isEmpty());
    ASSERT_EQ(config.providerOptions().size(), 1);
    EXPECT_EQ(config.providerOptions()[0].text, QStringLiteral("deepseek"));
    EXPECT_EQ(runTask(api->queryMerchantConfig()).outpatientDept[0].deptId, 2201);

    server->injectFault("/item/queryAllMerchantConfig",
                        devserver::Fault{.envelopeCode = 500, .errorMsg = "忙"});
    EXPECT_THROW(runTask(api->queryAllMerchantConfig(101)), std::exception);
}

TEST(MerchantConfigDataTest, AbsentListsAreEmptyAndOtherKindsFail) {
    const models::MerchantConfigData empty =
        models::MerchantConfigData::fromJson(models_test::j(R"({"inpatientDept": null})"));
    EXPECT_TRUE(empty.packages.isEmpty());
    EXPECT_TRUE(empty.inpatientDept.isEmpty());
    EXPECT_FALSE(empty.providers);
    EXPECT_TRUE(empty.providerOptions().isEmpty());
    EXPECT_TRUE(empty.providerConfig().isEmpty());
    EXPECT_EQ(
        empty.toJson().dump(),
        R"({"packages":[],"maps":[],"providers":null,"inpatientDept":[],"outpatientDept":[]})");
    for (const char* bad : {R"({"outpatientDept": {}})", R"({"packages": [1]})",
                            R"({"providers": {"text": "p", "nodeId": 1, "nodeType": 1,
                                "options": []}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(models::MerchantConfigData::fromJson(models_test::j(bad)),
                     framework::JsonTypeError);
    }
}

TEST(MerchantConfigDataTest, ADecodeErrorNamesTheKeyNotTheValue) {
    try {
        models::MerchantConfigData::fromJson(models_test::j(
            R"({"providers": {"text": "p", "nodeId": 1, "nodeType": 1, "config": "",
                "options": [{"text": "openai", "value": "sk-secret", "required": "no"}]}})"));
        FAIL() << "decoded";
    } catch (const framework::JsonTypeError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()).contains("sk-secret"), false);
    }
}

}  // namespace
