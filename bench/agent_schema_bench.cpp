#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/json/json.h"
#include "models/agent/agent_schema_convert.h"
#include "models/agent/page/page_layout.h"

namespace {

using framework::Json;

// A leaf of the layout: a table, a timeline, tags or markdown, about 10 KB each.
Json leaf(int n) {
    std::string cell;
    for (int i = 0; i < 7; ++i) cell += "cell value " + std::to_string(n) + " with clinical text ";
    switch (n % 4) {
        case 0: {
            Json rows = Json::array();
            for (int r = 0; r < 10; ++r)
                rows.push_back(Json::array({cell, cell, cell, cell, cell}));
            return {{"type", "TABLE"},
                    {"tableHeaders", Json::array({"a", "b", "c", "d", "e"})},
                    {"tableRows", rows}};
        }
        case 1: {
            Json items = Json::array();
            for (int i = 0; i < 12; ++i) {
                items.push_back({{"time", "2024-05-01"},
                                 {"title", cell},
                                 {"description", cell + cell},
                                 {"status", "done"}});
            }
            return {{"type", "TIMELINE"}, {"items", items}};
        }
        case 2: {
            Json tags = Json::array();
            for (int i = 0; i < 30; ++i) tags.push_back({{"label", cell}, {"color", "#43A047"}});
            return {{"type", "TAG"}, {"tags", tags}};
        }
        default:
            return {{"schemaName", "MARKDOWN"}, {"content", std::string(13000, 'm')}};
    }
}

// 100 trees of five components each, nested five deep: ROW > COLUMN > ROW > COLUMN > leaf.
Json pageLayout() {
    Json components = Json::array();
    for (int tree = 0; tree < 100; ++tree) {
        Json node = leaf(tree);
        for (int level = 0; level < 4; ++level) {
            node = {{"type", level % 2 ? "ROW" : "COLUMN"}, {"children", Json::array({node})}};
        }
        components.push_back(node);
    }
    Json sections = Json::array();
    for (int s = 0; s < 10; ++s) {
        Json part = Json::array();
        for (int c = 0; c < 10; ++c) part.push_back(components[s * 10 + c]);
        sections.push_back({{"components", part}});
    }
    return {{"title", "t"}, {"summary", "s"}, {"sections", sections}};
}

void BM_PageLayoutFromParsedJson(benchmark::State& state) {
    const Json layout = pageLayout();
    state.counters["bytes"] = double(layout.dump().size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            models::convertToAgentSchema("PAGE_LAYOUT", layout, {.isSubSchema = true}));
    }
}
BENCHMARK(BM_PageLayoutFromParsedJson)->Unit(benchmark::kMillisecond);

void BM_PageLayoutFromText(benchmark::State& state) {
    const QByteArray text = framework::json::dumpUtf8(pageLayout());
    for (auto _ : state) {
        const Json layout = framework::json::parse(text);
        benchmark::DoNotOptimize(
            models::convertToAgentSchema("PAGE_LAYOUT", layout, {.isSubSchema = true}));
    }
}
BENCHMARK(BM_PageLayoutFromText)->Unit(benchmark::kMillisecond);

// 100 keys of ten outputs each, of three kinds.
void BM_SchemaMap100By10(benchmark::State& state) {
    Json map = Json::object();
    for (int key = 0; key < 100; ++key) {
        Json list = Json::array();
        for (int i = 0; i < 10; ++i) {
            switch (i % 3) {
                case 0:
                    list.push_back({{"schema", "HIS_PRESENT"},
                                    {"content", "present illness " + std::to_string(i)},
                                    {"schemaName", "HIS_PRESENT"},
                                    {"advices", Json::array({"a", "b"})}});
                    break;
                case 1:
                    list.push_back({{"schema", "DRUGS"},
                                    {"prescriptions",
                                     Json::array({{{"name", "drug"}, {"dosage", "10 mg"}}})}});
                    break;
                default:
                    list.push_back({{"schema", "SUMMARY"}, {"content", "summary"}});
            }
        }
        map[std::to_string(key)] = list;
    }
    for (auto _ : state) benchmark::DoNotOptimize(models::convertToAgentSchemaMap(map));
}
BENCHMARK(BM_SchemaMap100By10)->Unit(benchmark::kMicrosecond);

}  // namespace
