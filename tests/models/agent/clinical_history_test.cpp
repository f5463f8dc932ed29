#include <gtest/gtest.h>

#include "models/agent/clinical/chief_complaint.h"
#include "models/agent/clinical/clinical_quality_scoring.h"
#include "models/agent/clinical/order_detection.h"
#include "models/agent/clinical/psy_general.h"
#include "models/agent/clinical/record_extend.h"
#include "models/agent/clinical/self_awareness.h"
#include "models/agent/common/deep_report.h"
#include "models/agent/common/outline_items.h"
#include "models/agent/common/summarize_content.h"
#include "models/agent/decode_rows.h"
#include "models/agent/history/his_drug.h"
#include "models/agent/history/his_exam.h"
#include "models/agent/history/his_past.h"
#include "models/agent/history/his_present.h"
#include "models/agent/history/his_process.h"

namespace {

using models_testing::written;
namespace m = models;

TEST(ClinicalHistoryOutputs, ReadAndWriteTheirTables) {
    const std::string past = R"({"content":"c","schemaName":"HIS_PAST"})";
    models_testing::expectRows({
        {"section without advices", written<m::HisPast>, past,
         R"({"content":"c","schemaName":"HIS_PAST","advices":null})"},
        {"chief complaint without advices", written<m::ChiefComplaint>, past,
         R"({"content":"c","schemaName":"HIS_PAST","advices":[]})"},
        {"chief complaint with null advices", written<m::ChiefComplaint>,
         R"({"content":"c","schemaName":"X","advices":null})",
         R"({"content":"c","schemaName":"X","advices":[]})"},
        {"stored name is kept", written<m::HisPresent>,
         R"({"content":"c","schemaName":"CHIEF_COMPLAINT","advices":[]})",
         R"({"content":"c","schemaName":"CHIEF_COMPLAINT","advices":[]})"},
        {"section with advices", written<m::PsyGeneral>,
         R"({"advices":["a","b"],"schemaName":"GENERAL","content":""})",
         R"({"content":"","schemaName":"GENERAL","advices":["a","b"]})"},
        {"section without content", written<m::SelfAwareness>, R"({"schemaName":"S"})",
         "TypeError:content"},
        {"section with null content", written<m::HisPast>, R"({"content":null,"schemaName":"S"})",
         "TypeError:content"},
        {"section with a number as content", written<m::HisPast>,
         R"({"content":1,"schemaName":"S"})", "TypeError:content"},
        {"section without name", written<m::ChiefComplaint>, R"({"content":"c"})",
         "TypeError:schemaName"},
        {"a null advice", written<m::HisPast>,
         R"({"content":"c","schemaName":"S","advices":[null]})", "TypeError:advices"},
        {"extended record", written<m::RecordExtend>,
         R"({"schemaName":"EXTEND_RECORD","content":"c","title":"t","propName":"p"})",
         R"({"propName":"p","title":"t","content":"c","schemaName":"EXTEND_RECORD","advices":null})"},
        {"extended record without title", written<m::RecordExtend>,
         R"({"schemaName":"E","content":"c","propName":"p"})", "TypeError:title"},
        {"drugs without items", written<m::HisDrug>, "{}", R"({"items":[]})"},
        {"drugs", written<m::HisDrug>, R"({"items":[{"name":"n","amount":"10mg"}]})",
         R"({"items":[{"name":"n","datetime":null,"amount":"10mg","frequency":null}]})"},
        {"a drug without name", written<m::HisDrug>, R"({"items":[{"amount":"1"}]})",
         "TypeError:name"},
        {"exams keep amounts as texts", written<m::HisExam>,
         R"({"items":[{"name":"n","amount":"3.5","unit":"g"}]})",
         R"({"items":[{"name":"n","amount":"3.5","unit":"g"}]})"},
        {"an exam amount as a number", written<m::HisExam>,
         R"({"items":[{"name":"n","amount":3.5}]})", "TypeError:amount"},
        {"course of illness", written<m::HisProcess>,
         R"({"items":[{"datetime":"2020","content":"c"}]})",
         R"({"items":[{"datetime":"2020","content":"c","location":null}]})"},
        {"course without datetime", written<m::HisProcess>, R"({"items":[{"content":"c"}]})",
         "TypeError:datetime"},
        {"an item that is no object", written<m::HisProcess>, R"({"items":["c"]})",
         "TypeError:HisProcessItem"},
        {"quality score with zero criteria", written<m::ClinicalQualityScoring>,
         R"({"currentScore":87.9,"criteriaScore":0,"info":"i","title":"t","prop":"p"})",
         R"({"currentScore":87,"criteriaScore":0,"info":"i","title":"t","prop":"p"})"},
        {"quality score without criteria", written<m::ClinicalQualityScoring>,
         R"({"currentScore":1,"info":"i","title":"t","prop":"p"})", "TypeError:criteriaScore"},
        {"order level truncated", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":2.7})",
         R"({"order":"o","detection":"d","level":2})"},
        {"order level 2.0", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":2.0})",
         R"({"order":"o","detection":"d","level":2})"},
        {"order level as a text", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":"2"})", "TypeError:level"},
        {"order level 1e300", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":1e300})", "TypeError:level"},
        {"order level -1e300", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":-1e300})", "TypeError:level"},
        {"order level 9.3e18", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":9.3e18})", "TypeError:level"},
        {"order level above the signed range", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":18446744073709551615})", "TypeError:level"},
        {"order level at the signed limit", written<m::OrderDetection>,
         R"({"order":"o","detection":"d","level":-9223372036854775808})",
         R"({"order":"o","detection":"d","level":-9223372036854775808})"},
        {"outline", written<m::OutlineItems>,
         R"({"title":"t","roleName":"r","items":[{"title":"a","content":"b"}]})",
         R"({"title":"t","roleName":"r","items":[{"title":"a","content":"b"}]})"},
        {"outline without items", written<m::OutlineItems>, R"({"title":"t","roleName":"r"})",
         R"({"title":"t","roleName":"r","items":[]})"},
        {"outline entry without content", written<m::OutlineItems>,
         R"({"title":"t","roleName":"r","items":[{"title":"a"}]})", "TypeError:content"},
        {"summary without content", written<m::SummarizeContent>, "{}", R"({"content":null})"},
        {"summary with an empty text", written<m::SummarizeContent>, R"({"content":""})",
         R"({"content":""})"},
        {"report without references", written<m::DeepReport>, R"({"content":"c"})",
         R"({"content":"c","references":[]})"},
        {"report without content", written<m::DeepReport>, R"({"references":[]})",
         "TypeError:content"},
    });
}

}  // namespace
