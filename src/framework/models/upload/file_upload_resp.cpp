#include "framework/models/upload/file_upload_resp.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kFileUploadRespFields = json::fields<FileUploadResp>(
    "FileUploadResp", json::required("url", &FileUploadResp::url),
    json::required("text", &FileUploadResp::text), json::required("jobId", &FileUploadResp::jobId),
    json::required("recordId", &FileUploadResp::recordId),
    json::required("resId", &FileUploadResp::resId),
    json::required("resName", &FileUploadResp::resName),
    json::required("status", &FileUploadResp::status));

FileUploadResp FileUploadResp::fromJson(const Json& j) { return kFileUploadRespFields.decode(j); }

Json FileUploadResp::toJson() const { return kFileUploadRespFields.encode(*this); }

}  // namespace framework
