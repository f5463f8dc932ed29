#include "client/data/models/clinical_requests.h"

#include "framework/core/json/json_fields.h"

namespace client {

namespace {

namespace json = framework::json;

constexpr auto kAdsPatientPageQueryFields = json::fields<AdsPatientPageQuery>(
    "AdsPatientPageQuery", json::field("size", &AdsPatientPageQuery::size),
    json::field("current", &AdsPatientPageQuery::current),
    json::field("sort", &AdsPatientPageQuery::sort),
    json::field("order", &AdsPatientPageQuery::order),
    json::field("name", &AdsPatientPageQuery::name), json::field("min", &AdsPatientPageQuery::min),
    json::field("max", &AdsPatientPageQuery::max),
    json::field("between", &AdsPatientPageQuery::between));

constexpr auto kDwdManualUpdateRequestFields = json::fields<DwdManualUpdateRequest>(
    "DwdManualUpdateRequest", json::field("empi", &DwdManualUpdateRequest::empi),
    json::field("jsonId", &DwdManualUpdateRequest::jsonId),
    json::field("flowType", &DwdManualUpdateRequest::flowType),
    json::field("tableId", &DwdManualUpdateRequest::tableId),
    json::field("tableType", &DwdManualUpdateRequest::tableType),
    json::field("tableProp", &DwdManualUpdateRequest::tableProp),
    json::field("dimIndex", &DwdManualUpdateRequest::dimIndex),
    json::field("itemIndex", &DwdManualUpdateRequest::itemIndex),
    json::field("input", &DwdManualUpdateRequest::input),
    json::field("output", &DwdManualUpdateRequest::output),
    json::field("score", &DwdManualUpdateRequest::score));

constexpr auto kDwdRecordInquiryQueryFields = json::fields<DwdRecordInquiryQuery>(
    "DwdRecordInquiryQuery", json::field("size", &DwdRecordInquiryQuery::size),
    json::field("current", &DwdRecordInquiryQuery::current),
    json::field("empi", &DwdRecordInquiryQuery::empi),
    json::field("userId", &DwdRecordInquiryQuery::userId),
    json::field("jsonId", &DwdRecordInquiryQuery::jsonId),
    json::field("flowType", &DwdRecordInquiryQuery::flowType),
    json::field("tableId", &DwdRecordInquiryQuery::tableId),
    json::field("tableType", &DwdRecordInquiryQuery::tableType),
    json::field("status", &DwdRecordInquiryQuery::status));

constexpr auto kDwdRecordInquiryRequestFields = json::fields<DwdRecordInquiryRequest>(
    "DwdRecordInquiryRequest", json::field("empi", &DwdRecordInquiryRequest::empi),
    json::field("jsonId", &DwdRecordInquiryRequest::jsonId),
    json::field("flowType", &DwdRecordInquiryRequest::flowType),
    json::field("tableId", &DwdRecordInquiryRequest::tableId),
    json::field("tableType", &DwdRecordInquiryRequest::tableType),
    json::field("tableProp", &DwdRecordInquiryRequest::tableProp),
    json::field("code", &DwdRecordInquiryRequest::code),
    json::field("input", &DwdRecordInquiryRequest::input),
    json::field("prompts", &DwdRecordInquiryRequest::prompts));

constexpr auto kDwdRecordInquiryUpdateRequestFields = json::fields<DwdRecordInquiryUpdateRequest>(
    "DwdRecordInquiryUpdateRequest", json::field("id", &DwdRecordInquiryUpdateRequest::id),
    json::field("input", &DwdRecordInquiryUpdateRequest::input),
    json::field("output", &DwdRecordInquiryUpdateRequest::output));

constexpr auto kDwdScoringListRequestFields = json::fields<DwdScoringListRequest>(
    "DwdScoringListRequest", json::field("empi", &DwdScoringListRequest::empi),
    json::field("jsonId", &DwdScoringListRequest::jsonId),
    json::field("flowType", &DwdScoringListRequest::flowType),
    json::field("tableId", &DwdScoringListRequest::tableId),
    json::field("tableType", &DwdScoringListRequest::tableType),
    json::field("tableProp", &DwdScoringListRequest::tableProp));

}  // namespace

framework::Json AdsPatientPageQuery::toJson() const {
    return kAdsPatientPageQueryFields.encode(*this);
}
framework::Json DwdManualUpdateRequest::toJson() const {
    return kDwdManualUpdateRequestFields.encode(*this);
}
framework::Json DwdRecordInquiryQuery::toJson() const {
    return kDwdRecordInquiryQueryFields.encode(*this);
}
framework::Json DwdRecordInquiryRequest::toJson() const {
    return kDwdRecordInquiryRequestFields.encode(*this);
}
framework::Json DwdRecordInquiryUpdateRequest::toJson() const {
    return kDwdRecordInquiryUpdateRequestFields.encode(*this);
}
framework::Json DwdScoringListRequest::toJson() const {
    return kDwdScoringListRequestFields.encode(*this);
}

}  // namespace client
