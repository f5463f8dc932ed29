#include "models/agent/mdt/mdt_report_detail.h"

#include <QStringList>

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kMdtReportDetailFields = json::fields<MdtReportDetail>(
    "MdtReportDetail", json::field("baseInfo", &MdtReportDetail::baseInfo),
    json::field("briefHistory", &MdtReportDetail::briefHistory),
    json::field("drugRecord", &MdtReportDetail::drugRecord),
    json::field("examRecord", &MdtReportDetail::examRecord),
    json::field("mentalExam", &MdtReportDetail::mentalExam),
    json::field("neurologyExam", &MdtReportDetail::neurologyExam),
    json::field("expertReportList", &MdtReportDetail::expertReportList),
    json::field("summary", &MdtReportDetail::summary));

MdtReportDetail MdtReportDetail::fromJson(const framework::Json& j) {
    return kMdtReportDetailFields.decode(j);
}

framework::Json MdtReportDetail::toJson() const { return kMdtReportDetailFields.encode(*this); }

QString MdtReportDetail::expertReportContent() const {
    QStringList reports;
    for (const MdtExpertReport& report : expertReportList) reports.append(report.content());
    return reports.join(QStringLiteral("\n"));
}

QString MdtReportDetail::content() const {
    QStringList pieces;
    for (const auto* section :
         {&baseInfo, &briefHistory, &drugRecord, &examRecord, &mentalExam, &neurologyExam}) {
        if (*section) pieces.append(**section);
    }
    pieces.append(expertReportContent());
    if (summary) pieces.append(QStringLiteral("MDT综合摘要报告：\n") + summary->content());
    return pieces.join(QStringLiteral("\n"));
}

}  // namespace models
