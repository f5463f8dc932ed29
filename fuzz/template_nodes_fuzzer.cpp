// A template's node document as the server answers it: arbitrary bytes parsed as JSON and read
// as a node list (an array or the JSON text of one). A list that reads is written and read
// again to the same text, and a node of a kind no record claims keeps every key it came with.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/nodes/template_node_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const std::optional<framework::Json> parsed = framework::json::tryParse(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!parsed) return 0;
    QList<models::TemplateNodeInfo> nodes;
    try {
        nodes = models::TemplateNodeInfo::listFromJson(*parsed);
    } catch (const framework::JsonDecodeError&) {
        return 0;
    }
    const framework::Json written = models::TemplateNodeInfo::listToJson(nodes);
    const QList<models::TemplateNodeInfo> again = models::TemplateNodeInfo::listFromJson(written);
    fuzzing::check(models::TemplateNodeInfo::listToJson(again) == written,
                   "a written node list reads back to the same text");
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].unclaimedInfo) continue;
        for (const auto& [key, value] : nodes[i].unclaimedInfo->items()) {
            fuzzing::check(written[size_t(i)]["info"].contains(key),
                           "an unclaimed node keeps every key");
        }
    }
    return 0;
}
