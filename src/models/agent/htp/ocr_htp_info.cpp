#include "models/agent/htp/ocr_htp_info.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kOcrHtpInfoFields = json::fields<OcrHtpInfo>(
    "OcrHtpInfo", json::required("htpUserName", &OcrHtpInfo::htpUserName),
    json::required("htpUserAge", &OcrHtpInfo::htpUserAge),
    json::required("htpUserGender", &OcrHtpInfo::htpUserGender),
    json::required("htpUserPhone", &OcrHtpInfo::htpUserPhone),
    json::required("htpUserNumber", &OcrHtpInfo::htpUserNumber),
    json::required("htpUserNumber2", &OcrHtpInfo::htpUserNumber2),
    json::required("htpUserJob", &OcrHtpInfo::htpUserJob),
    json::required("htpUserEdu", &OcrHtpInfo::htpUserEdu),
    json::required("htpUserICU", &OcrHtpInfo::htpUserICU),
    json::required("htpUserChiefComplaint", &OcrHtpInfo::htpUserChiefComplaint));

OcrHtpInfo OcrHtpInfo::fromJson(const framework::Json& j) { return kOcrHtpInfoFields.decode(j); }

framework::Json OcrHtpInfo::toJson() const { return kOcrHtpInfoFields.encode(*this); }

}  // namespace models
