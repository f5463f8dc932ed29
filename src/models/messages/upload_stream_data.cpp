#include "models/messages/upload_stream_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kUploadStreamDataFields = json::fields<UploadStreamData>(
    "UploadStreamData", json::required("type", &UploadStreamData::type),
    json::required("text", &UploadStreamData::text), json::required("url", &UploadStreamData::url),
    json::required("base64", &UploadStreamData::base64),
    json::required("mediaType", &UploadStreamData::mediaType));

UploadStreamData UploadStreamData::fromJson(const framework::Json& j) {
    return kUploadStreamDataFields.decode(j);
}

framework::Json UploadStreamData::toJson() const { return kUploadStreamDataFields.encode(*this); }

}  // namespace models
