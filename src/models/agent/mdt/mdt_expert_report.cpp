#include "models/agent/mdt/mdt_expert_report.h"

#include <QStringList>

#include "framework/core/json/json_fields.h"
#include "models/agent/labelled_lines.h"

namespace models {

namespace json = framework::json;

constexpr auto kMdtExpertReportFields = json::fields<MdtExpertReport>(
    "MdtExpertReport", json::required("expertName", &MdtExpertReport::expertName),
    json::field("diagnosis", &MdtExpertReport::diagnosis),
    json::field("diagnosisBasis", &MdtExpertReport::diagnosisBasis),
    json::field("diagnosisDiff", &MdtExpertReport::diagnosisDiff),
    json::field("treatmentSuggestion", &MdtExpertReport::treatmentSuggestion));

MdtExpertReport MdtExpertReport::fromJson(const framework::Json& j) {
    return kMdtExpertReportFields.decode(j);
}

framework::Json MdtExpertReport::toJson() const { return kMdtExpertReportFields.encode(*this); }

QString MdtExpertReport::content() const {
    QStringList lines{QStringLiteral("专家: ") + expertName};
    appendLabelledLines(lines, {{"诊断: ", &diagnosis},
                                {"诊断依据: ", &diagnosisBasis},
                                {"鉴别诊断: ", &diagnosisDiff},
                                {"治疗建议: ", &treatmentSuggestion}});
    return lines.join(QStringLiteral("\n"));
}

}  // namespace models
