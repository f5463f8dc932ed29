#include "models/agent/mdt/mdt_summary.h"

#include <QStringList>

#include "framework/core/json/json_fields.h"
#include "models/agent/labelled_lines.h"

namespace models {

namespace json = framework::json;

constexpr auto kMdtSummaryFields =
    json::fields<MdtSummary>("MdtSummary", json::field("diagnosis", &MdtSummary::diagnosis),
                             json::field("diagnosisDiff", &MdtSummary::diagnosisDiff),
                             json::field("suggestions", &MdtSummary::suggestions),
                             json::field("checkAdvice", &MdtSummary::checkAdvice),
                             json::field("riskMonitor", &MdtSummary::riskMonitor));

MdtSummary MdtSummary::fromJson(const framework::Json& j) { return kMdtSummaryFields.decode(j); }

framework::Json MdtSummary::toJson() const { return kMdtSummaryFields.encode(*this); }

QString MdtSummary::content() const {
    QStringList lines;
    appendLabelledLines(lines, {{"诊断: ", &diagnosis},
                                {"鉴别诊断: ", &diagnosisDiff},
                                {"治疗建议: ", &suggestions},
                                {"检查建议: ", &checkAdvice},
                                {"风险监测: ", &riskMonitor}});
    return lines.join(QStringLiteral("\n"));
}

}  // namespace models
