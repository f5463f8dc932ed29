#include "models/agent/bench/bench_updates.h"

#include "models/agent/agent_schema_convert.h"

namespace models {

namespace json = framework::json;

BenchUpdates BenchUpdates::fromJson(const framework::Json& j, int depth) {
    json::expectObject(j, "BenchUpdates");
    BenchUpdates updates;
    const auto list = j.find("schemas");
    if (list == j.end() || !list->is_array() || list->empty()) return updates;
    json::checkNesting(depth + 1, "schemas");
    updates.schemas.reserve(qsizetype(list->size()));
    for (const framework::Json& entry : *list) {
        const std::optional<QString> name =
            entry.is_object() ? json::optString(entry, "schemaName") : std::nullopt;
        if (!name) {
            json::checkNestingOf(entry, "schemas");
            updates.schemas.append(AgentSchema::carry(entry));
            continue;
        }
        updates.schemas.append(
            convertToAgentSchema(*name, entry, {.isSubSchema = true, .depth = depth + 1}));
    }
    return updates;
}

framework::Json BenchUpdates::toJson() const {
    framework::Json list = framework::Json::array();
    for (const AgentSchema& schema : schemas) list.push_back(schema.toJson());
    return {{"schemas", std::move(list)}};
}

}  // namespace models
