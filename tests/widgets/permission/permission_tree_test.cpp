#include "widgets/permission/permission_tree.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/print_to.h"
#include "widgets/permission/permission_tree_model.h"

namespace {

using framework::Json;
using widgets::PermissionTree;

QList<models::PermissionModuleNodeData> offered() {
    return {models::PermissionModuleNodeData::fromJson(Json::parse(
                R"({"text":"项目","nodeId":1,"nodeType":301,"code":"p","jsonId":1,"funType":0,
                "description":"项目模块","functions":[
                {"text":"新建","nodeId":11,"nodeType":302,"code":"p.new","funType":1},
                {"text":"导出","nodeId":12,"nodeType":302,"code":"p.out","funType":1}]})")),
            models::PermissionModuleNodeData::fromJson(Json::parse(
                R"({"text":"看板","nodeId":2,"nodeType":301,"code":"d","jsonId":2,"funType":0})"))};
}

// The checked codes of a tree, modules and functions alike.
QStringList checkedCodes(const PermissionTree::Nodes& nodes) {
    QStringList out;
    for (const auto& n : nodes) {
        if (n.checked) out << n.code;
        out << checkedCodes(n.children);
    }
    return out;
}

TEST(PermissionTree, BuildsFromTheModulesWithOrWithoutDescriptions) {
    const auto expert = PermissionTree::fromModules(offered(), true);
    ASSERT_EQ(expert.size(), 2);
    EXPECT_EQ(expert[0].children.size(), 2);
    EXPECT_TRUE(expert[1].children.isEmpty()) << "a module without functions";
    EXPECT_EQ(expert[0].description, "项目模块");
    EXPECT_FALSE(PermissionTree::fromModules(offered(), false)[0].description.has_value());
    EXPECT_TRUE(checkedCodes(expert).isEmpty());
    EXPECT_TRUE(PermissionTree::encode(expert).startsWith(
        R"([{"isModule":true,"text":"项目","code":"p","funType":0,"description":"项目模块",)"
        R"("children":[{"isModule":false,"text":"新建","code":"p.new","funType":1,)"
        R"("description":null,"children":[],"checked":false},)"));
}

TEST(PermissionTree, OverlaysStoredFlagsByCodeOnTwoLevels) {
    const auto fresh = PermissionTree::fromModules(offered(), true);
    const struct {
        const char* what;
        QString stored;
        QStringList checked;
    } cases[] = {
        {"an empty text", "", {}},
        {"an empty list", "[]", {}},
        {"reordered modules keep their flags",
         R"([{"isModule":true,"text":"旧名","code":"d","children":[],"checked":true},
             {"isModule":true,"text":"项目","code":"p","checked":false,"children":[
              {"isModule":false,"text":"x","code":"p.out","children":[],"checked":true}]}])",
         {"p.out", "d"}},
        {"a module no longer offered is dropped",
         R"([{"isModule":true,"text":"旧","code":"gone","children":[],"checked":true}])",
         {}},
        {"the last of a repeated code wins",
         R"([{"isModule":true,"text":"a","code":"d","children":[],"checked":true},
             {"isModule":true,"text":"b","code":"d","children":[],"checked":false}])",
         {}},
        {"functions match only under their own module",
         R"([{"isModule":true,"text":"看板","code":"d","checked":false,"children":[
              {"isModule":false,"text":"x","code":"p.new","children":[],"checked":true}]}])",
         {}},
    };
    for (const auto& c : cases) {
        const auto tree = PermissionTree::overlay(fresh, c.stored);
        EXPECT_EQ(checkedCodes(tree), c.checked) << c.what;
        EXPECT_EQ(tree[0].text, "项目") << "texts stay the server's: " << c.what;
    }
    for (const char* bad : {"{}", "[1]", "not json", R"([{"code":"d"}])"}) {
        EXPECT_THROW(PermissionTree::overlay(fresh, bad), framework::JsonTypeError) << bad;
    }
}

TEST(PermissionTree, ASavedTreeWithRepeatedCodesReopensAsSaved) {
    // The server offers two modules of one code, and two functions of one code in the second.
    const auto fresh = PermissionTree::fromModules(
        {models::PermissionModuleNodeData::fromJson(Json::parse(
             R"({"text":"甲","nodeId":1,"nodeType":301,"code":"m","jsonId":1,"funType":0,
             "functions":[{"text":"a","nodeId":11,"nodeType":302,"code":"f","funType":1}]})")),
         models::PermissionModuleNodeData::fromJson(Json::parse(
             R"({"text":"乙","nodeId":2,"nodeType":301,"code":"m","jsonId":2,"funType":0,
             "functions":[{"text":"b","nodeId":21,"nodeType":302,"code":"f","funType":1},
                          {"text":"c","nodeId":22,"nodeType":302,"code":"f","funType":1}]})"))},
        false);
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> granted;  // (module, function) ticked before saving
    } cases[] = {
        {"the first module's function", {{0, 0}}},
        {"the second module's first function", {{1, 0}}},
        {"the second module's second function", {{1, 1}}},
        {"all but one", {{0, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        auto tree = fresh;
        for (const auto& [m, f] : c.granted) tree[m].children[f].checked = true;
        const QString saved = PermissionTree::encode(tree);
        EXPECT_EQ(PermissionTree::encode(PermissionTree::overlay(fresh, saved)), saved) << c.what;
    }
}

TEST(PermissionTreeModel, BatchModulesShowTheirChildrenButKeepTheirOwnFlag) {
    widgets::PermissionTreeModel model(widgets::PermissionTreeModel::Style::Batch);
    model.setRoots(PermissionTree::fromModules(offered(), false));
    const QModelIndex project = model.index(0, 0);
    const auto state = [&](const QModelIndex& i) {
        return model.data(i, Qt::CheckStateRole).value<Qt::CheckState>();
    };

    // Ticking the functions one by one shows the module checked; its own flag stays false.
    model.setData(model.index(0, 0, project), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(state(project), Qt::PartiallyChecked);
    model.setData(model.index(1, 0, project), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(state(project), Qt::Checked);
    EXPECT_FALSE(model.roots()[0].checked);

    // A checked module clears with its functions; an unchecked one checks them all.
    model.setData(project, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(checkedCodes(model.roots()).isEmpty());
    model.setData(model.index(0, 0, project), Qt::Checked, Qt::CheckStateRole);
    model.setData(project, Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(checkedCodes(model.roots()).isEmpty()) << "a partly checked module clears";
    model.setData(project, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(checkedCodes(model.roots()), (QStringList{"p", "p.new", "p.out"}));

    // A module without functions shows its own flag.
    model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(state(model.index(1, 0)), Qt::Checked);
}

}  // namespace
