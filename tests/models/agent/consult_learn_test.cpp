#include <gtest/gtest.h>

#include "models/agent/charts/visual_charts.h"
#include "models/agent/consult/consult_plan.h"
#include "models/agent/consult/consult_profile.h"
#include "models/agent/consult/consult_reason.h"
#include "models/agent/consult/consult_symptom.h"
#include "models/agent/consult/consult_target.h"
#include "models/agent/decode_rows.h"
#include "models/agent/htp/htp_summary.h"
#include "models/agent/htp/image_summary.h"
#include "models/agent/htp/ocr_htp_info.h"
#include "models/agent/htp/preliminary_analysis_summary.h"
#include "models/agent/learn/case_five_identify_scoring_record.h"
#include "models/agent/learn/case_scoring_record.h"
#include "models/agent/learn/learn_inquiry_record.h"
#include "models/agent/learn/learn_inquiry_scoring.h"
#include "models/agent/learn/learn_inquiry_summary.h"
#include "models/agent/report/data_insight.h"
#include "models/agent/report/user_clinical_info.h"
#include "models/agent/skill/skill_recalls.h"

namespace {

using framework::Json;
using models_testing::written;
namespace m = models;

constexpr const char* kOcr =
    R"({"htpUserName":"a","htpUserAge":"30","htpUserGender":"f","htpUserPhone":"1",)"
    R"("htpUserNumber":"2","htpUserNumber2":"3","htpUserJob":"j","htpUserEdu":"e",)"
    R"("htpUserICU":"i","htpUserChiefComplaint":"c"})";

constexpr const char* kChart =
    R"({"title":"t","type":"bar","option":{"xAxis":{"type":"category","data":["a"]},)"
    R"("yAxis":{"type":"value"},"series":[{"data":[1],"type":"bar"}]}})";

std::string withoutKey(std::string object, const std::string& key) {
    Json j = Json::parse(object);
    j.erase(key);
    return j.dump();
}

TEST(ConsultLearnOutputs, ReadAndWriteTheirTables) {
    std::vector<models_testing::DecodeRow> rows = {
        {"profile age as a text", written<m::ConsultProfile>, R"({"age":"30"})",
         R"({"name":null,"gender":null,"age":"30","occupation":null,"education":null,)"
         R"("maritalStatus":null,"culturalBackground":null,"medication":null,)"
         R"("treatmentHistory":null})"},
        {"profile age as a number", written<m::ConsultProfile>, R"({"age":30})", "TypeError:age"},
        {"reason", written<m::ConsultReason>, R"({"triggers":"t"})",
         R"({"riskFactors":null,"triggers":"t","perpetuatingFactors":null,)"
         R"("protectiveFactors":null,"presentingIssues":null})"},
        {"target score truncated", written<m::ConsultTarget>, R"({"wellnessScore":7.9})",
         R"({"reason":null,"currentIssues":[],"specificGoals":[],"wellnessScore":7})"},
        {"target without score", written<m::ConsultTarget>, R"({"currentIssues":["i"]})",
         R"({"reason":null,"currentIssues":["i"],"specificGoals":[],"wellnessScore":null})"},
        {"symptom from nothing", written<m::ConsultSymptom>, "{}",
         R"({"mentalStatusExam":null,"symptoms":[],"timeAndSeverity":null,)"
         R"("functionalImpact":null,"diagnosis":[]})"},
        {"plan", written<m::ConsultPlan>, R"({"treatmentGoals":"g"})",
         R"({"crisisIntervention":null,"presentingIssues":null,"clinicalJudgment":null,)"
         R"("treatmentGoals":"g"})"},
        {"inquiry score 5.5", written<m::LearnInquiryScoring>,
         R"({"score":5.5,"totalScore":10,"info":"i","title":"t","prop":"p"})",
         R"({"score":5,"totalScore":10,"info":"i","title":"t","prop":"p"})"},
        {"inquiry score as a text", written<m::LearnInquiryScoring>,
         R"({"score":"5","totalScore":10,"info":"i","title":"t","prop":"p"})", "TypeError:score"},
        {"inquiry summary", written<m::LearnInquirySummary>, R"({"content":"c"})",
         R"({"content":"c"})"},
        {"inquiry summary without content", written<m::LearnInquirySummary>, "{}",
         "TypeError:content"},
        {"inquiry record", written<m::LearnInquiryRecord>,
         R"({"recordList":[{"title":"t","content":"c"}],"diagnosisList":[]})",
         R"({"recordList":[{"title":"t","content":"c"}],"diagnosisList":[]})"},
        {"inquiry record without diagnoses", written<m::LearnInquiryRecord>, R"({"recordList":[]})",
         "TypeError:diagnosisList"},
        {"a tip without content", written<m::LearnInquiryRecord>,
         R"({"recordList":[{"title":"t"}],"diagnosisList":[]})", "TypeError:content"},
        {"five-step score", written<m::CaseFiveIdentifyScoringRecord>,
         R"({"score":3,"tipRecords":[],"recommendRecords":[]})",
         R"({"score":3,"tipRecords":[],"recommendRecords":[]})"},
        {"five-step score without recommendations", written<m::CaseFiveIdentifyScoringRecord>,
         R"({"score":3,"tipRecords":[]})", "TypeError:recommendRecords"},
        {"case scoring", written<m::CaseScoringRecord>,
         R"({"summary":"s","directoryList":[{"title":"t","tipRecords":[]}]})",
         R"({"summary":"s","directoryList":[{"title":"t","tipRecords":[]}]})"},
        {"a group without tips", written<m::CaseScoringRecord>,
         R"({"summary":"s","directoryList":[{"title":"t"}]})", "TypeError:tipRecords"},
        {"drawing form", written<m::OcrHtpInfo>, kOcr, Json::parse(kOcr).dump()},
        {"drawing form with a number", written<m::OcrHtpInfo>,
         R"({"htpUserName":"a","htpUserAge":30})", "TypeError:htpUserAge"},
        {"drawing summary", written<m::HtpSummary>, R"({"content":"c","x":1})",
         R"({"content":"c"})"},
        {"image summary", written<m::ImageSummary>, R"({"content":"c"})", R"({"content":"c"})"},
        {"preliminary analysis", written<m::PreliminaryAnalysisSummary>, R"({"content":3})",
         "TypeError:content"},
        {"data insight", written<m::DataInsight>, R"({"content":"c"})", R"({"content":"c"})"},
        {"charts without charts", written<m::VisualCharts>, "{}", R"({"charts":[]})"},
        {"charts", written<m::VisualCharts>, std::string(R"({"charts":[)") + kChart + "]}",
         R"({"charts":[{"title":"t","type":"bar","explain":null,"option":{"xAxis":{"type":)"
         R"("category","data":["a"],"dataIds":[]},"yAxis":{"type":"value"},"series":[{"data":)"
         R"([1.0],"type":"bar","title":"","color":1,"stack":false,"rods":[]}]}}]})"},
        {"a chart without option", written<m::VisualCharts>,
         R"({"charts":[{"title":"t","type":"bar"}]})", "TypeError:option"},
        {"skills", written<m::SkillRecalls>, R"({"skills":[{"id":7.2,"name":"n"}]})",
         R"({"skills":[{"id":7,"name":"n","category":null,"summary":null,)"
         R"("recommendation":null,"datetime":null}]})"},
        {"a skill without id", written<m::SkillRecalls>, R"({"skills":[{"name":"n"}]})",
         "TypeError:id"},
        {"clinical info", written<m::UserClinicalInfo>,
         R"({"clinicalId":1,"name":"n","clinicalNum":"c","gender":2,"age":40.5})",
         R"({"clinicalId":1,"name":"n","clinicalNum":"c","gender":2,"age":40})"},
        {"clinical info without gender", written<m::UserClinicalInfo>,
         R"({"clinicalId":1,"name":"n","clinicalNum":"c","age":40})", "TypeError:gender"},
    };
    for (const char* key : {"htpUserName", "htpUserNumber2", "htpUserChiefComplaint"}) {
        rows.push_back({std::string("drawing form without ") + key, written<m::OcrHtpInfo>,
                        withoutKey(kOcr, key), std::string("TypeError:") + key});
    }
    models_testing::expectRows(rows);
    EXPECT_TRUE(m::VisualCharts::fromJson(Json::object()).isEmpty());
    EXPECT_FALSE(m::SkillRecalls::fromJson(Json::object()).isNotEmpty());
}

}  // namespace
