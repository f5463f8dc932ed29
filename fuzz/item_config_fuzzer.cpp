// The item and template client decoders over arbitrary JSON: the tenant configuration, template
// node lists (an array or the JSON text of one) and the settle reply. A value either decodes or
// fails with a decoding error; what decodes reads back its own encoding.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/item/merchant_config_data.h"
#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/template_node_info.h"

namespace {

using framework::Json;

void merchantConfig(const Json& data) {
    Json encoded;
    try {
        const models::MerchantConfigData config = models::MerchantConfigData::fromJson(data);
        encoded = config.toJson();
        // The provider accessors read what decoded and never throw.
        (void)config.providerConfig();
        (void)config.providerOptions();
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    fuzzing::check(
        models::MerchantConfigData::fromJson(Json::parse(encoded.dump())).toJson() == encoded,
        "a tenant configuration reads back its own encoding");
}

void templateNodes(const Json& data) {
    QList<models::TemplateNodeInfo> nodes;
    try {
        nodes = models::TemplateNodeInfo::listFromJson(data);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    const Json encoded = models::TemplateNodeInfo::listToJson(nodes);
    const Json asText = Json(encoded.dump());
    fuzzing::check(models::TemplateNodeInfo::listToJson(
                       models::TemplateNodeInfo::listFromJson(asText)) == encoded,
                   "a node list reads back its own encoding, given as text");
}

void settleReply(const Json& data) {
    QList<models::QuizExplainItemData> results;
    try {
        results = framework::json::toList<models::QuizExplainItemData>(
            data, "data", &models::QuizExplainItemData::fromJson);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    for (const models::QuizExplainItemData& result : results) {
        const Json encoded = result.toJson();
        fuzzing::check(models::QuizExplainItemData::fromJson(encoded).toJson() == encoded,
                       "a settle result reads back its own encoding");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed) return 0;
    templateNodes(*parsed);
    settleReply(*parsed);
    if (parsed->is_object()) merchantConfig(*parsed);
    return 0;
}
