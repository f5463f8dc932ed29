#include "models/nodes/permission_node_data.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using framework::Json;

TEST(PermissionRecords, ModulesKeepAbsentFunctionsApartFromEmptyOnes) {
    const Json module = Json::parse(R"({"text":"看板","nodeId":3,"nodeType":301,"code":"d",
        "jsonId":30,"funType":0})");
    const auto bare = models::PermissionModuleNodeData::fromJson(module);
    EXPECT_FALSE(bare.functions.has_value());
    EXPECT_TRUE(bare.toJson()["functions"].is_null());

    Json withFunctions = module;
    withFunctions["functions"] = Json::parse(
        R"([{"text":"导出","nodeId":31,"nodeType":302,"code":"d.export","funType":1.7}])");
    const auto full = models::PermissionModuleNodeData::fromJson(withFunctions);
    ASSERT_EQ(full.functions->size(), 1);
    EXPECT_EQ(full.functions->first().funType, 1);

    for (const char* key : {"code", "jsonId", "funType", "text", "nodeId", "nodeType"}) {
        Json missing = module;
        missing.erase(key);
        EXPECT_THROW(models::PermissionModuleNodeData::fromJson(missing), framework::JsonTypeError)
            << key;
    }
    withFunctions["functions"] = Json::array({1});
    EXPECT_THROW(models::PermissionModuleNodeData::fromJson(withFunctions),
                 framework::JsonTypeError);
}

TEST(PermissionRecords, TreeNodesRequireTheirChildrenAndKeepTheirKeyOrder) {
    const Json node = Json::parse(R"({"isModule":true,"text":"看板","code":"d","children":[
        {"isModule":false,"text":"导出","code":"d.export","children":[],"checked":true}],
        "checked":false})");
    const auto tree = models::PermissionNodeData::fromJson(node);
    EXPECT_TRUE(tree.children.first().checked);
    EXPECT_EQ(framework::json::dump(tree.children.first().toJson()),
              R"({"isModule":false,"text":"导出","code":"d.export","funType":null,)"
              R"("description":null,"children":[],"checked":true})");
    EXPECT_EQ(models::PermissionNodeData::fromJson(tree.toJson()), tree);

    Json withoutChildren = node;
    withoutChildren.erase("children");
    EXPECT_THROW(models::PermissionNodeData::fromJson(withoutChildren), framework::JsonTypeError);
}

}  // namespace
