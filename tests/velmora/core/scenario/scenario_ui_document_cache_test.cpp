#include "velmora/core/scenario/models/scenario_ui_document_cache.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocumentCache;

Json uiTitled(int n) { return Json{{"kind", "scenarioApp"}, {"title", "t" + std::to_string(n)}}; }

TEST(ScenarioUiDocumentCacheTest, AMessageAndUiTextDecodeOnce) {
    ScenarioUiDocumentCache cache(4);
    const auto first = cache.decode(QStringLiteral("m1"), uiTitled(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.decode(QStringLiteral("m1"), uiTitled(1)), first);
    // An edited answer under the same id, and the same text in another message, decode anew.
    const auto edited = cache.decode(QStringLiteral("m1"), uiTitled(2));
    EXPECT_NE(edited, first);
    EXPECT_EQ(edited->title(), QStringLiteral("t2"));
    EXPECT_NE(cache.decode(QStringLiteral("m2"), uiTitled(1)), first);
    EXPECT_EQ(cache.size(), 3);
}

TEST(ScenarioUiDocumentCacheTest, TheLeastRecentlyUsedEntryGoesFirst) {
    ScenarioUiDocumentCache cache(2);
    const auto a = cache.decode(QStringLiteral("a"), uiTitled(1));
    const auto b = cache.decode(QStringLiteral("b"), uiTitled(1));
    EXPECT_EQ(cache.decode(QStringLiteral("a"), uiTitled(1)), a);  // b is now the oldest
    cache.decode(QStringLiteral("c"), uiTitled(1));
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(cache.decode(QStringLiteral("a"), uiTitled(1)), a);
    EXPECT_NE(cache.decode(QStringLiteral("b"), uiTitled(1)), b);
}

TEST(ScenarioUiDocumentCacheTest, AnOversizedTreeGivesNoDocument) {
    ScenarioUiDocumentCache cache;
    Json deep = Json::array();
    for (int i = 0; i < velmora::ScenarioUiDocument::kMaxDepth; ++i)
        deep = Json::array({std::move(deep)});
    EXPECT_EQ(cache.decode(QStringLiteral("m"), Json{{"layout", deep}}), nullptr);
    EXPECT_EQ(cache.size(), 1);
}

}  // namespace
