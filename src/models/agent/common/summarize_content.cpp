#include "models/agent/common/summarize_content.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kSummarizeContentFields = json::fields<SummarizeContent>(
    "SummarizeContent", json::field("content", &SummarizeContent::content));

SummarizeContent SummarizeContent::fromJson(const framework::Json& j) {
    return kSummarizeContentFields.decode(j);
}

framework::Json SummarizeContent::toJson() const { return kSummarizeContentFields.encode(*this); }

}  // namespace models
