#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/agent/decode_rows.h"
#include "models/agent/diagnosis/diagnosis_and_diff.h"
#include "models/agent/inquiry/exam_advice.h"
#include "models/agent/inquiry/inquiry_advice.h"
#include "models/agent/inquiry/inquiry_progress.h"
#include "models/agent/inquiry/inquiry_tips.h"
#include "models/agent/onset/onset_process_details.h"
#include "models/agent/symptom/symptom_details.h"
#include "models/agent/symptom/syndrome_details.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::written;
namespace m = models;

TEST(SymptomDiagnosisOutputs, ReadAndWriteTheirTables) {
    models_testing::expectRows({
        {"symptoms", written<m::SymptomDetails>, R"({"details":[{"name":"n","onset":"o"}]})",
         R"({"details":[{"name":"n","severity":null,"onset":"o","duration":null}]})"},
        {"symptoms without details", written<m::SymptomDetails>, R"({"details":null})",
         R"({"details":[]})"},
        {"a symptom without name", written<m::SymptomDetails>, R"({"details":[{}]})",
         "TypeError:name"},
        {"syndrome without symptom list", written<m::SyndromeDetails>,
         R"({"details":[{"name":"n"}]})",
         R"({"details":[{"name":"n","description":null,"symptomList":[]}]})"},
        {"syndrome with a number among symptoms", written<m::SyndromeDetails>,
         R"({"details":[{"name":"n","symptomList":[1]}]})", "TypeError:symptomList"},
        {"onset with only a description", written<m::OnsetProcessDetails>,
         R"({"details":[{"description":"d","recordDate":"2020-01-01"}]})",
         R"({"details":[{"description":"d","duration":null,"severity":null,"location":null,)"
         R"("associatedSymptoms":null,"aggravatingFactors":null,"relievingFactors":null,)"
         R"("previousEpisodes":null,"familyHistory":null,"socialHistory":null,)"
         R"("medicationHistory":null,"allergies":null,"riskFactors":null,)"
         R"("lifestyleFactors":null,"diagnosticTests":null,"treatmentHistory":null,)"
         R"("followUpPlan":null,"additionalNotes":null,"onsetDate":null,)"
         R"("recordDate":"2020-01-01"}]})"},
        {"onset without description", written<m::OnsetProcessDetails>,
         R"({"details":[{"duration":"d"}]})", "TypeError:description"},
        {"diagnosis from nothing", written<m::DiagnosisAndDiff>, "{}",
         R"({"diagnoses":[],"differentialDiagnoses":[]})"},
        {"diagnosis", written<m::DiagnosisAndDiff>,
         R"({"differentialDiagnoses":[{"name":"B","icd10Code":"F32"}]})",
         R"({"diagnoses":[],"differentialDiagnoses":[{"name":"B","description":null,)"
         R"("code":null,"icd10Code":"F32"}]})"},
        {"a diagnosis without name", written<m::DiagnosisAndDiff>,
         R"({"diagnoses":[{"description":"x"}]})", "TypeError:name"},
        {"tips", written<m::InquiryTips>, R"({"info":"i","tips":[{"direction":"d"}]})",
         R"({"info":"i","tips":[{"direction":"d","advices":[]}]})"},
        {"tips without info", written<m::InquiryTips>, R"({"tips":[]})", "TypeError:info"},
        {"inquiry advice", written<m::InquiryAdvice>, R"({"direction":"d","advices":["q"]})",
         R"({"direction":"d","advices":["q"]})"},
        {"exam advice without direction", written<m::ExamAdvice>, R"({"advices":[]})",
         "TypeError:direction"},
        {"progress truncated, unbounded", written<m::InquiryProgress>,
         R"({"progress":150,"itemStatuses":[{"item":"a","finished":false}]})",
         R"({"progress":150,"itemStatuses":[{"item":"a","finished":false}]})"},
        {"progress 66.6", written<m::InquiryProgress>, R"({"progress":66.6})",
         R"({"progress":66,"itemStatuses":[]})"},
        {"progress missing", written<m::InquiryProgress>, "{}", "TypeError:progress"},
        {"finished as a text", written<m::InquiryProgress>,
         R"({"progress":1,"itemStatuses":[{"item":"a","finished":"true"}]})", "TypeError:finished"},
        {"finished as a number", written<m::InquiryProgress>,
         R"({"progress":1,"itemStatuses":[{"item":"a","finished":1}]})", "TypeError:finished"},
    });
}

TEST(SymptomDiagnosisOutputs, EntryWidthsUseTheCountLessOne) {
    const auto symptoms = [](int n) {
        m::SymptomDetails d;
        d.details.resize(n);
        return d;
    };
    const auto onsets = [](int n) {
        m::OnsetProcessDetails d;
        d.details.resize(n);
        return d;
    };
    for (int n : {0, 1, 2}) {
        EXPECT_DOUBLE_EQ(symptoms(n).calculateWidth(1000), 850);
        EXPECT_DOUBLE_EQ(onsets(n).calculateWidth(1000), 890);
    }
    EXPECT_DOUBLE_EQ(symptoms(3).calculateWidth(1000), 425);
    EXPECT_DOUBLE_EQ(symptoms(6).calculateWidth(1000), 170);
    EXPECT_DOUBLE_EQ(symptoms(7).calculateWidth(1000), 150);
    EXPECT_DOUBLE_EQ(onsets(3).calculateWidth(1000), 445);
    EXPECT_DOUBLE_EQ(onsets(4).calculateWidth(1000), 400);
    EXPECT_DOUBLE_EQ(onsets(1).calculateWidth(100), -10);
    EXPECT_TRUE(std::isnan(onsets(3).calculateWidth(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_FALSE(symptoms(0).isNotEmpty());
    EXPECT_TRUE(onsets(1).isNotEmpty());
}

TEST(SymptomDiagnosisOutputs, DiagnosisContentIsUntrimmedText) {
    const auto content = [](const char* text) {
        return m::DiagnosisAndDiff::fromJson(Json::parse(text)).content();
    };
    EXPECT_EQ(content(R"({"diagnoses":[{"name":"A"}]})"), QStringLiteral("诊断建议:\nA: \n"));
    EXPECT_EQ(content(R"({"differentialDiagnoses":[{"name":"B","description":"x"}]})"),
              QStringLiteral("鉴别诊断:\nB: x\n"));
    EXPECT_EQ(content(R"({"diagnoses":[{"name":"A","code":"1"}],)"
                      R"("differentialDiagnoses":[{"name":"B","description":"x"}]})"),
              QStringLiteral("诊断建议:\nA: \n鉴别诊断:\nB: x\n"));
    EXPECT_EQ(content("{}"), QString());
    EXPECT_FALSE(m::DiagnosisAndDiff().isNotEmpty());
    EXPECT_TRUE(
        m::DiagnosisAndDiff::fromJson(Json::parse(R"({"differentialDiagnoses":[{"name":"B"}]})"))
            .isNotEmpty());
}

}  // namespace
