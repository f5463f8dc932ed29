#include "models/nodes/template_node_info.h"

#include <gtest/gtest.h>

#include "models/json_literal.h"
#include "models/nodes/agent_node_data.h"
#include "support/print_to.h"

namespace {

using models_test::j;

TEST(TemplateNodeInfoTest, AnUnclaimedKindKeepsEveryKeyAndAKnownKindIsWrittenByItsRecord) {
    const auto nodes = models::TemplateNodeInfo::listFromJson(
        j(R"([{"id": 1, "label": "未知", "info": {"text": "新节点", "nodeId": 7, "nodeType": 999,)"
          R"( "extra": {"deep": [1, 2]}, "mode": "x"}},)"
          R"( {"id": 2, "text": "提示", "info": {"text": "提示词", "nodeId": 8, "nodeType": 354,)"
          R"( "prompt": "p", "roleName": "r", "ragCodes": null, "dropped": 1}}])"));
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_TRUE(nodes[0].unclaimedInfo.has_value());
    EXPECT_FALSE(nodes[1].unclaimedInfo.has_value());
    EXPECT_EQ(
        framework::json::dump(models::TemplateNodeInfo::listToJson(nodes)),
        QStringLiteral(
            R"([{"id":1,"text":"未知","info":{"text":"新节点","nodeId":7,"nodeType":999,)"
            R"("extra":{"deep":[1,2]},"mode":"x"}},{"id":2,"text":"提示","info":{"text":"提示词",)"
            R"("nodeId":8,"nodeType":354,"prompt":"p","roleName":"r","ragCodes":null}}])"));

    // A title edit of the unclaimed node is kept with its other keys.
    models::TemplateNodeInfo renamed = nodes[0];
    renamed.info->text = QStringLiteral("改名");
    EXPECT_EQ(renamed.toJson()["info"]["text"], "改名");
    EXPECT_EQ(renamed.toJson()["info"]["mode"], "x");
}

}  // namespace
