#include "models/dataset/dwd_chunk_jsonl.h"

#include "framework/core/json/json_fields.h"
#include "models/dataset/dataset_message.h"

namespace models {

namespace json = framework::json;

constexpr auto kDwdChunkJsonlFields = json::fields<DwdChunkJsonl>(
    "DwdChunkJsonl", json::required("id", &DwdChunkJsonl::id),
    json::required("userId", &DwdChunkJsonl::userId),
    json::required("datasetId", &DwdChunkJsonl::datasetId),
    json::required("jsonl", &DwdChunkJsonl::jsonl), json::required("type", &DwdChunkJsonl::type),
    json::required("status", &DwdChunkJsonl::status),
    json::required("createTime", &DwdChunkJsonl::createTime),
    json::required("updateTime", &DwdChunkJsonl::updateTime));

EmbeddingChunk& DwdChunkJsonl::message() const {
    if (!_message) {
        if (type != EmbeddingChunk::kType) {
            throw framework::JsonTypeError("type", "a row of another format than 30");
        }
        const framework::Json parsed = json::parse(jsonl);
        if (!parsed.is_object()) throw framework::JsonTypeError("jsonl", "expected object");
        _message = std::make_shared<EmbeddingChunk>(EmbeddingChunk::fromJson(parsed));
    }
    return *_message;
}

DwdChunkJsonl DwdChunkJsonl::fromJson(const framework::Json& j) {
    return kDwdChunkJsonlFields.decode(j);
}

framework::Json DwdChunkJsonl::toJson() const { return kDwdChunkJsonlFields.encode(*this); }

}  // namespace models
