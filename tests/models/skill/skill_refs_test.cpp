#include "models/skill/skill_refs.h"

#include <gtest/gtest.h>

#include "framework/models/lobby/nav_category.h"
#include "support/print_to.h"

namespace {

framework::NavContentNodeData node(std::optional<qint64> tableType, std::optional<qint64> jsonId) {
    framework::NavContentNodeData n;
    n.tableType = tableType;
    n.jsonId = jsonId;
    return n;
}

TEST(SkillRefs, GroupsTheNodesJsonIdsByReferenceType) {
    EXPECT_TRUE(models::SkillRefs::fromCategories({}).refs.isEmpty());
    EXPECT_TRUE(models::SkillRefs::fromCategories({framework::NavCategory{}}).refs.isEmpty());

    framework::NavCategory first;
    first.list = {node(4, 5), node(4, 5)};  // flow type 3
    framework::NavCategory second;
    second.list = {node(10, 9)};  // flow type 7
    const auto refs = models::SkillRefs::fromCategories({first, second});
    ASSERT_EQ(refs.refs.size(), 2);
    EXPECT_EQ(refs.refs[0].toJson().dump(), R"({"type":1,"ids":[5]})");
    EXPECT_EQ(refs.refs[1].toJson().dump(), R"({"type":16,"ids":[9]})");

    framework::NavCategory other;
    other.list = {node(std::nullopt, std::nullopt), node(7, 3), node(3, 2), node(29, 8)};
    const auto mixed = models::SkillRefs::fromCategories({other});
    ASSERT_EQ(mixed.refs.size(), 2);
    EXPECT_EQ(mixed.refs[0].type, 0);
    EXPECT_EQ(mixed.refs[0].ids, (QList<qint64>{-1, 8}));
    EXPECT_EQ(mixed.refs[1].type, 1) << "flow types 8 and 4 both give 1";
    EXPECT_EQ(mixed.refs[1].ids, (QList<qint64>{3, 2}));
}

}  // namespace
