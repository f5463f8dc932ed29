// The node record decoders over arbitrary maps: the questionnaire dispatch of a flow-graph node,
// the generic node dispatch and collection nodes. A map either decodes or fails with a decoding
// error; a decoded record's encoding decodes again to the same record class and the same
// encoding.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/engine/info/node/chat_node_info.h"
#include "models/item/merchant_config_data.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/message_node_data.h"

namespace {

using framework::Json;
using models::BaseNodeData;
using models::engine::ChatNodeInfo;

ChatNodeInfo graphNode(Json data) {
    ChatNodeInfo node;
    node.data = std::move(data);
    return node;
}

void questionnaireDispatch(const Json& data) {
    std::unique_ptr<BaseNodeData> record;
    try {
        record = graphNode(data).getInfo();
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    if (!record) return;
    const Json encoded = record->toJson();
    const std::unique_ptr<BaseNodeData> again = graphNode(Json::parse(encoded.dump())).getInfo();
    fuzzing::check(again != nullptr, "a record's encoding decodes again");
    fuzzing::check(typeid(*again) == typeid(*record), "a record decodes again to its class");
    fuzzing::check(again->toJson() == encoded, "a record reads back its own encoding");
    fuzzing::check(record->clone()->toJson() == encoded, "a clone encodes like its record");
}

void genericDispatch(const Json& data) {
    std::unique_ptr<BaseNodeData> record;
    try {
        record = BaseNodeData::fromJson(data);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    const Json encoded = record->toJson();
    const std::unique_ptr<BaseNodeData> again = BaseNodeData::fromJson(Json::parse(encoded.dump()));
    fuzzing::check(typeid(*again) == typeid(*record), "a node decodes again to its class");
    fuzzing::check(again->toJson() == encoded, "a node reads back its own encoding");
}

// Decodes, or fails with a decoding error; what decoded reads back its own encoding.
template <class Record>
void roundTrip(const Json& data) {
    Json encoded;
    try {
        encoded = Record::fromJson(data).toJson();
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    fuzzing::check(Record::fromJson(Json::parse(encoded.dump())).toJson() == encoded,
                   "a record reads back its own encoding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed || !parsed->is_object()) return 0;
    questionnaireDispatch(*parsed);
    genericDispatch(*parsed);
    roundTrip<models::CollNodeData>(*parsed);
    return 0;
}
