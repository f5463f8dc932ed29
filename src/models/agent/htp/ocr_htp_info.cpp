#include "models/agent/htp/ocr_htp_info.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kOcrHtpInfoFields = json::fields<OcrHtpInfo>(
    "OcrHtpInfo", json::field("htpUserName", &OcrHtpInfo::htpUserName),
    json::field("htpUserAge", &OcrHtpInfo::htpUserAge),
    json::field("htpUserGender", &OcrHtpInfo::htpUserGender),
    json::field("htpUserPhone", &OcrHtpInfo::htpUserPhone),
    json::field("htpUserNumber", &OcrHtpInfo::htpUserNumber),
    json::field("htpUserNumber2", &OcrHtpInfo::htpUserNumber2),
    json::field("htpUserJob", &OcrHtpInfo::htpUserJob),
    json::field("htpUserEdu", &OcrHtpInfo::htpUserEdu),
    json::field("htpUserICU", &OcrHtpInfo::htpUserICU),
    json::field("htpUserChiefComplaint", &OcrHtpInfo::htpUserChiefComplaint));

OcrHtpInfo OcrHtpInfo::fromJson(const framework::Json& j) { return kOcrHtpInfoFields.decode(j); }

framework::Json OcrHtpInfo::toJson() const { return kOcrHtpInfoFields.encode(*this); }

}  // namespace models
