#include "agent/dataset/scripts/dataset_json_format.h"

#include "framework/core/json/json_fields_dom.h"
#include "models/dataset/dataset_message.h"

namespace agent {

namespace {

bool present(const framework::json::DomValue& j, std::string_view key) {
    return framework::json::hasDomValue(j, key);
}
bool present(const framework::Json& j, std::string_view key) {
    const auto it = j.find(key);
    return it != j.end() && !it->is_null();
}

template <typename Row>
std::shared_ptr<models::DatasetMessage> decoded(const framework::json::DomValue& j) {
    return std::make_shared<Row>(Row::fromDom(j));
}
template <typename Row>
std::shared_ptr<models::DatasetMessage> decoded(const framework::Json& j) {
    return std::make_shared<Row>(Row::fromJson(j));
}

template <class Value>
std::shared_ptr<models::DatasetMessage> datasetRowOf(const Value& j) {
    if (!j.is_object()) return nullptr;
    const bool preference = present(j, "chosen") && present(j, "rejected");
    if (present(j, "messages")) return decoded<models::OpenAIJson>(j);
    if (present(j, "instruction")) {
        if (present(j, "output") && !present(j, "images") && !present(j, "kto_tag") &&
            !preference) {
            return decoded<models::AlpacaJson>(j);
        }
        return nullptr;
    }
    if (present(j, "conversations")) {
        return preference ? decoded<models::SharegptRlhfJson>(j) : decoded<models::SharegptJson>(j);
    }
    if (present(j, "vector")) return decoded<models::EmbeddingChunk>(j);
    if (present(j, "content")) return decoded<models::FileText>(j);
    if (present(j, "text")) return decoded<models::PreTrainTextJson>(j);
    return nullptr;
}

}  // namespace

std::shared_ptr<models::DatasetMessage> parseDatasetDom(const framework::json::DomValue& j) {
    return datasetRowOf(j);
}

std::shared_ptr<models::DatasetMessage> parseDatasetJson(const framework::Json& j) {
    return datasetRowOf(j);
}

}  // namespace agent
