#pragma once

#include <QString>
#include <string_view>

#include "framework/core/json/json.h"
#include "framework/core/json/json_fields.h"

namespace models {

// An output of one required text under "content".
template <class Output>
struct ContentText {
    QString content;

    static Output fromJson(const framework::Json& j) {
        Output output;
        fields().decodeInto(j, output);
        return output;
    }
    framework::Json toJson() const { return fields().encode(static_cast<const Output&>(*this)); }
    bool operator==(const ContentText&) const = default;

private:
    static constexpr auto fields() {
        return framework::json::fields<Output>(
            Output::kRecordName, framework::json::required("content", &ContentText::content));
    }
};

}  // namespace models
