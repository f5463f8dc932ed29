#include "widgets/visual/htp_simple_report.h"

#include "framework/core/json/json_fields.h"

namespace widgets {

namespace {

namespace json = framework::json;

constexpr auto kHtpSimpleReportFields =
    json::fields<HtpSimpleReport>("HtpSimpleReport", json::required("id", &HtpSimpleReport::id),
                                  json::required("report", &HtpSimpleReport::report),
                                  json::required("extend", &HtpSimpleReport::extend),
                                  json::required("createTime", &HtpSimpleReport::createTime));

}  // namespace

HtpSimpleReport HtpSimpleReport::fromJson(const framework::Json& j) {
    return kHtpSimpleReportFields.decode(j);
}

framework::Json HtpSimpleReport::toJson() const { return kHtpSimpleReportFields.encode(*this); }

}  // namespace widgets
