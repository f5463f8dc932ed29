#pragma once

#include <memory>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace models {
class DatasetMessage;
}

namespace agent {

class DatasetRowBlocks;

// The row one decoded JSON object stands for, chosen by its keys (a key counts when its value
// is not null): "messages" OpenAI; "instruction" with "output" and without "images" and
// "kto_tag" Alpaca, unless both "chosen" and "rejected" are there; "conversations" ShareGPT, or
// its RLHF form with "chosen" and "rejected"; "vector" a retrieval chunk; "content" a file text;
// "text" a pre-training text. Null when no format matches; the chosen record's decoding error
// (framework::JsonDecodeError) propagates. The same rules over simdjson's tree and over Json
// (for the rare text simdjson refuses and Json reads: an integer beyond 64 bits).
std::shared_ptr<models::DatasetMessage> parseDatasetDom(const framework::json::DomValue& object);
std::shared_ptr<models::DatasetMessage> parseDatasetJson(const framework::Json& object);
// The same, the row held in `blocks` (an import's rows).
std::shared_ptr<models::DatasetMessage> parseDatasetDom(const framework::json::DomValue& object,
                                                        DatasetRowBlocks& blocks);
std::shared_ptr<models::DatasetMessage> parseDatasetJson(const framework::Json& object,
                                                         DatasetRowBlocks& blocks);

}  // namespace agent
