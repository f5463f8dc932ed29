#include "models/agent/clinical/record_extend.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kRecordExtendFields =
    json::fields<RecordExtend>("RecordExtend", json::required("propName", &RecordExtend::propName),
                               json::required("title", &RecordExtend::title),
                               json::required("content", &RecordExtend::content),
                               json::required("schemaName", &RecordExtend::schemaName),
                               json::field("advices", &RecordExtend::advices));

RecordExtend RecordExtend::fromJson(const framework::Json& j) {
    return kRecordExtendFields.decode(j);
}

framework::Json RecordExtend::toJson() const { return kRecordExtendFields.encode(*this); }

}  // namespace models
