#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/mdt/mdt_expert_report.h"
#include "models/agent/mdt/mdt_summary.h"

namespace models {

// The report of one MDT consultation (output "MDT_REPORT").
struct MdtReportDetail {
    std::optional<QString> baseInfo;
    std::optional<QString> briefHistory;
    std::optional<QString> drugRecord;
    std::optional<QString> examRecord;
    std::optional<QString> mentalExam;
    std::optional<QString> neurologyExam;
    QList<MdtExpertReport> expertReportList;
    std::optional<MdtSummary> summary;

    // The content of every expert report, joined with "\n".
    QString expertReportContent() const;
    // The present sections unlabelled, the expert reports (always, also when empty) and the summary
    // under "MDT综合摘要报告：", joined with "\n" and not trimmed.
    QString content() const;

    static MdtReportDetail fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MdtReportDetail&) const = default;
};

}  // namespace models
