#include "agent/dataset/scripts/dataset_json_format.h"

#include <type_traits>

#include "agent/dataset/scripts/dataset_row_blocks.h"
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
Row decoded(const framework::json::DomValue& j) {
    return Row::fromDom(j);
}
template <typename Row>
Row decoded(const framework::Json& j) {
    return Row::fromJson(j);
}

// `hold` makes the decoded row a shared row.
template <class Value, class Hold>
std::shared_ptr<models::DatasetMessage> datasetRowOf(const Value& j, Hold&& hold) {
    if (!j.is_object()) return nullptr;
    const bool preference = present(j, "chosen") && present(j, "rejected");
    if (present(j, "messages")) return hold(decoded<models::OpenAIJson>(j));
    if (present(j, "instruction")) {
        if (present(j, "output") && !present(j, "images") && !present(j, "kto_tag") &&
            !preference) {
            return hold(decoded<models::AlpacaJson>(j));
        }
        return nullptr;
    }
    if (present(j, "conversations")) {
        return preference ? hold(decoded<models::SharegptRlhfJson>(j))
                          : hold(decoded<models::SharegptJson>(j));
    }
    if (present(j, "vector")) return hold(decoded<models::EmbeddingChunk>(j));
    if (present(j, "content")) return hold(decoded<models::FileText>(j));
    if (present(j, "text")) return hold(decoded<models::PreTrainTextJson>(j));
    return nullptr;
}

const auto ownBlock = [](auto&& row) -> std::shared_ptr<models::DatasetMessage> {
    return std::make_shared<std::remove_cvref_t<decltype(row)>>(std::move(row));
};

}  // namespace

std::shared_ptr<models::DatasetMessage> parseDatasetDom(const framework::json::DomValue& j) {
    return datasetRowOf(j, ownBlock);
}

std::shared_ptr<models::DatasetMessage> parseDatasetJson(const framework::Json& j) {
    return datasetRowOf(j, ownBlock);
}

std::shared_ptr<models::DatasetMessage> parseDatasetDom(const framework::json::DomValue& j,
                                                        DatasetRowBlocks& blocks) {
    return datasetRowOf(j, [&blocks](auto&& row) { return blocks.hold(std::move(row)); });
}

std::shared_ptr<models::DatasetMessage> parseDatasetJson(const framework::Json& j,
                                                         DatasetRowBlocks& blocks) {
    return datasetRowOf(j, [&blocks](auto&& row) { return blocks.hold(std::move(row)); });
}

}  // namespace agent
