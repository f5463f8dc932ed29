#include "models/stores/item_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "models/json_literal.h"

namespace {

using framework::NavCategory;
using framework::NavContentNodeData;

NavContentNodeData entry(qint64 id, qint64 language) {
    NavContentNodeData e;
    e.nodeId = id;
    e.language = language;
    return e;
}

NavCategory category(qint64 nodeType, QList<NavContentNodeData> list) {
    NavCategory c;
    c.nodeType = nodeType;
    c.list = std::move(list);
    return c;
}

QList<qint64> ids(const QList<NavContentNodeData>& entries) {
    QList<qint64> out;
    for (const auto& e : entries) out.append(e.nodeId);
    return out;
}

TEST(ItemStoreTest, ContentsOfACategoryByLanguage) {
    models::ItemStore store;
    EXPECT_FALSE(store.hasNavCategories());
    store.setNavCategories({category(5, {entry(1, 2)}), category(5, {entry(2, 1), entry(3, 1)}),
                            category(6, {}), category(6, {entry(4, 1)})});
    EXPECT_TRUE(store.hasNavCategories());
    EXPECT_EQ(ids(store.fetchContents(5, 1)), (QList<qint64>{2, 3}));
    EXPECT_EQ(ids(store.fetchContents(5, 0)), (QList<qint64>{1}));
    EXPECT_TRUE(store.fetchContents(6, 0).isEmpty());
    EXPECT_EQ(ids(store.fetchContents(6, 1)), (QList<qint64>{4}));
    EXPECT_TRUE(store.fetchContents(7, 1).isEmpty());
    EXPECT_TRUE(store.fetchContents(5, 3).isEmpty());
    const auto all = store.fetchAllContents({6, 5, 9}, 1);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(ids(all[0]), (QList<qint64>{4}));
    EXPECT_EQ(ids(all[1]), (QList<qint64>{2, 3}));
    EXPECT_TRUE(all[2].isEmpty());
}

TEST(ItemStoreTest, EverySetterNotifiesOnce) {
    models::ItemStore store;
    QSignalSpy categories(&store, &models::ItemStore::navCategoriesChanged);
    QSignalSpy packages(&store, &models::ItemStore::murnPackagesChanged);
    QSignalSpy maps(&store, &models::ItemStore::mapsChanged);
    store.setNavCategories({});
    store.setMurnPackages({models::PackageConfigNodeData::fromJson(models_test::j(
        R"({"text": "包", "nodeId": 1, "nodeType": 901, "language": 1, "img": "", "description": ""})"))});
    store.setMaps({});
    store.setMaps({});
    EXPECT_EQ(categories.count(), 1);
    EXPECT_EQ(packages.count(), 1);
    EXPECT_EQ(maps.count(), 2);
    EXPECT_EQ(store.toString(),
              QStringLiteral("navCategories: [],\nmurnPackages: [{\"text\":\"包\",\"nodeId\":1,"
                             "\"nodeType\":901,\"language\":1,\"img\":\"\",\"description\":\"\"}],"
                             "\nmaps: []\n    "));
}

}  // namespace
