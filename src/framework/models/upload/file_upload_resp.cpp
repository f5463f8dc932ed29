#include "framework/models/upload/file_upload_resp.h"

namespace framework {

FileUploadResp FileUploadResp::fromJson(const Json& j) {
    json::expectObject(j, "FileUploadResp");
    return {json::requireString(j, "url"),   json::requireString(j, "text"),
            json::requireString(j, "jobId"), json::requireInt(j, "recordId"),
            json::requireInt(j, "resId"),    json::requireString(j, "resName"),
            json::requireInt(j, "status")};
}

Json FileUploadResp::toJson() const {
    return {{"url", url},     {"text", text},       {"jobId", jobId},  {"recordId", recordId},
            {"resId", resId}, {"resName", resName}, {"status", status}};
}

}  // namespace framework
