#include <gtest/gtest.h>

#include "models/agent/decode_rows.h"
#include "models/agent/expert/expert_opinions.h"
#include "models/agent/mdt/mdt_expert_speak.h"
#include "models/agent/mdt/mdt_expert_speaks.h"
#include "models/agent/mdt/mdt_report_detail.h"
#include "models/agent/record/record_generate_fields.h"
#include "models/agent/record/record_generate_results.h"
#include "models/agent/record/record_processed_result.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::written;
namespace m = models;

TEST(MdtRecordOutputs, ReadAndWriteTheirTables) {
    models_testing::expectRows({
        {"report from nothing", written<m::MdtReportDetail>, "{}",
         R"({"baseInfo":null,"briefHistory":null,"drugRecord":null,"examRecord":null,)"
         R"("mentalExam":null,"neurologyExam":null,"expertReportList":[],"summary":null})"},
        {"report with experts and summary", written<m::MdtReportDetail>,
         R"({"expertReportList":[{"expertName":"E","diagnosis":"d"}],"summary":{"riskMonitor":"r"}})",
         R"({"baseInfo":null,"briefHistory":null,"drugRecord":null,"examRecord":null,)"
         R"("mentalExam":null,"neurologyExam":null,"expertReportList":[{"expertName":"E",)"
         R"("diagnosis":"d","diagnosisBasis":null,"diagnosisDiff":null,)"
         R"("treatmentSuggestion":null}],"summary":{"diagnosis":null,"diagnosisDiff":null,)"
         R"("suggestions":null,"checkAdvice":null,"riskMonitor":"r"}})"},
        {"an expert without name", written<m::MdtReportDetail>,
         R"({"expertReportList":[{"diagnosis":"d"}]})", "TypeError:expertName"},
        {"a summary that is a text", written<m::MdtReportDetail>, R"({"summary":"s"})",
         "TypeError:summary"},
        {"a speak with only a name", written<m::MdtExpertSpeak>, R"({"expertName":"E"})",
         R"({"expertName":"E","corePoints":[],"suggestions":[],"tags":[]})"},
        {"speaks without list", written<m::MdtExpertSpeaks>, "{}", R"({"speaks":[]})"},
        {"speaks with a nameless speak", written<m::MdtExpertSpeaks>, R"({"speaks":[{}]})",
         "TypeError:expertName"},
        {"opinions from nothing", written<m::ExpertOpinions>, "{}", "TypeError:expertsAndOpinions"},
        {"opinions null", written<m::ExpertOpinions>, R"({"expertsAndOpinions":null})",
         "TypeError:expertsAndOpinions"},
        {"opinions empty", written<m::ExpertOpinions>, R"({"expertsAndOpinions":[]})",
         R"({"expertsAndOpinions":[]})"},
        {"opinions", written<m::ExpertOpinions>, R"({"expertsAndOpinions":[{"expertName":"E"}]})",
         R"({"expertsAndOpinions":[{"expertName":"E","opinions":[]}]})"},
        {"results", written<m::RecordGenerateResults>,
         R"({"results":[{"title":"t","content":"c"}]})",
         R"({"results":[{"title":"t","content":"c","references":[]}]})"},
        {"a result without title", written<m::RecordGenerateResults>,
         R"({"results":[{"content":"c"}]})", "TypeError:title"},
        {"fields from nothing", written<m::RecordGenerateFields>, "{}", R"({"fields":[]})"},
        {"processed with empty content", written<m::RecordProcessedResult>,
         R"({"needProcess":false,"content":""})", R"({"needProcess":false,"content":""})"},
        {"processed with a text flag", written<m::RecordProcessedResult>,
         R"({"needProcess":"false","content":""})", "TypeError:needProcess"},
    });
}

TEST(MdtRecordOutputs, ReportTextsJoinTheirPieces) {
    const auto report = [](const char* text) {
        return m::MdtReportDetail::fromJson(Json::parse(text));
    };
    struct Case {
        const char* input;
        const char* content;
    };
    const std::vector<Case> cases = {
        {"{}", ""},
        {R"({"baseInfo":"B"})", "B\n"},
        {R"({"baseInfo":"B","summary":{"diagnosis":"D"}})", "B\n\nMDT综合摘要报告：\n诊断: D"},
        {R"({"expertReportList":[{"expertName":"E1"},{"expertName":"E2"}]})", "专家: E1\n专家: E2"},
        {R"({"baseInfo":"","neurologyExam":"N","summary":{}})", "\nN\n\nMDT综合摘要报告：\n"},
        {R"({"expertReportList":[{"expertName":"E","diagnosis":"d","treatmentSuggestion":""}]})",
         "专家: E\n诊断: d\n治疗建议: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(report(c.input).content(), QString::fromUtf8(c.content));
    }
    EXPECT_EQ(report(R"({"expertReportList":[{"expertName":"E1"},{"expertName":"E2"}]})")
                  .expertReportContent(),
              QStringLiteral("专家: E1\n专家: E2"));
    EXPECT_EQ(report("{}").expertReportContent(), QString());

    m::MdtSummary summary;
    summary.diagnosis = QString();
    EXPECT_EQ(summary.content(), QStringLiteral("诊断: "));
    summary.riskMonitor = QStringLiteral("R");
    summary.suggestions = QStringLiteral("S");
    EXPECT_EQ(summary.content(), QStringLiteral("诊断: \n治疗建议: S\n风险监测: R"));
    EXPECT_EQ(m::MdtSummary().content(), QString());
}

}  // namespace
