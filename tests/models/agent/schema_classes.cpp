#include "models/agent/schema_classes.h"

#include "models/agent/bench/bench_updates.h"
#include "models/agent/charts/visual_charts.h"
#include "models/agent/clinical/chief_complaint.h"
#include "models/agent/clinical/clinical_quality_scoring.h"
#include "models/agent/clinical/order_detection.h"
#include "models/agent/clinical/psy_behavioral.h"
#include "models/agent/clinical/psy_cognitive.h"
#include "models/agent/clinical/psy_emotional.h"
#include "models/agent/clinical/psy_general.h"
#include "models/agent/clinical/record_extend.h"
#include "models/agent/clinical/self_awareness.h"
#include "models/agent/common/deep_report.h"
#include "models/agent/common/outline_items.h"
#include "models/agent/common/summarize_content.h"
#include "models/agent/consult/consult_plan.h"
#include "models/agent/consult/consult_profile.h"
#include "models/agent/consult/consult_reason.h"
#include "models/agent/consult/consult_symptom.h"
#include "models/agent/consult/consult_target.h"
#include "models/agent/diagnosis/diagnosis_and_diff.h"
#include "models/agent/expert/expert_opinions.h"
#include "models/agent/history/his_allergy.h"
#include "models/agent/history/his_brief.h"
#include "models/agent/history/his_drug.h"
#include "models/agent/history/his_exam.h"
#include "models/agent/history/his_family.h"
#include "models/agent/history/his_marital.h"
#include "models/agent/history/his_menstrual.h"
#include "models/agent/history/his_past.h"
#include "models/agent/history/his_personal.h"
#include "models/agent/history/his_present.h"
#include "models/agent/history/his_process.h"
#include "models/agent/history/his_surgery.h"
#include "models/agent/htp/htp_summary.h"
#include "models/agent/htp/image_summary.h"
#include "models/agent/htp/ocr_htp_info.h"
#include "models/agent/htp/preliminary_analysis_summary.h"
#include "models/agent/inquiry/exam_advice.h"
#include "models/agent/inquiry/inquiry_advice.h"
#include "models/agent/inquiry/inquiry_progress.h"
#include "models/agent/inquiry/inquiry_tips.h"
#include "models/agent/learn/case_five_identify_scoring_record.h"
#include "models/agent/learn/case_scoring_record.h"
#include "models/agent/learn/learn_inquiry_record.h"
#include "models/agent/learn/learn_inquiry_scoring.h"
#include "models/agent/learn/learn_inquiry_summary.h"
#include "models/agent/mdt/mdt_expert_speak.h"
#include "models/agent/mdt/mdt_expert_speaks.h"
#include "models/agent/mdt/mdt_report_detail.h"
#include "models/agent/onset/onset_process_details.h"
#include "models/agent/page/button_component.h"
#include "models/agent/page/datepicker_component.h"
#include "models/agent/page/input_component.h"
#include "models/agent/page/layout_component.h"
#include "models/agent/page/page_component.h"
#include "models/agent/page/page_layout.h"
#include "models/agent/page/profile_layout.h"
#include "models/agent/page/slider_component.h"
#include "models/agent/plan/plan_layout.h"
#include "models/agent/record/record_generate_fields.h"
#include "models/agent/record/record_generate_result.h"
#include "models/agent/record/record_generate_results.h"
#include "models/agent/record/record_processed_result.h"
#include "models/agent/report/data_insight.h"
#include "models/agent/report/user_clinical_info.h"
#include "models/agent/skill/skill_recalls.h"
#include "models/agent/symptom/symptom_details.h"
#include "models/agent/symptom/syndrome_details.h"
#include "models/agent/tms/tms_operations.h"
#include "models/agent/tms/tms_solutions.h"
#include "models/agent/treatment/drug_prescriptions.h"
#include "models/agent/treatment/physical_therapies.h"
#include "models/agent/treatment/psychotherapies.h"
#include "models/agent/treatment/treatment_plan.h"

namespace models_testing {

namespace m = models;

namespace {

template <class T>
bool holds(const m::AgentSchema& schema) {
    return schema.is<T>() && schema.as<T>() != nullptr;
}

}  // namespace

const std::vector<SchemaClass>& schemaClasses() {
    static const std::vector<SchemaClass> table = {
        {"SYMPTOMS", holds<m::SymptomDetails>, R"({})"},
        {"SYNDROMES", holds<m::SyndromeDetails>, R"({})"},
        {"SUMMARY", holds<m::SummarizeContent>, R"({})"},
        {"REPORT", holds<m::DeepReport>, R"({"content":"c"})"},
        {"DIAGNOSIS", holds<m::DiagnosisAndDiff>, R"({})"},
        {"ONSET", holds<m::OnsetProcessDetails>, R"({})"},
        {"FIELDS", holds<m::RecordGenerateFields>, R"({})"},
        {"RECORD", holds<m::RecordGenerateResult>, R"({"title":"t","content":"c"})"},
        {"RECORDS", holds<m::RecordGenerateResults>, R"({})"},
        {"PROCESSED", holds<m::RecordProcessedResult>, R"({"needProcess":true,"content":"c"})"},
        {"SPEAK", holds<m::MdtExpertSpeak>, R"({"expertName":"e"})"},
        {"SPEAKS", holds<m::MdtExpertSpeaks>, R"({})"},
        {"DRUGS", holds<m::DrugPrescriptions>, R"({})"},
        {"PSYCHOTHERAPIES", holds<m::Psychotherapies>, R"({})"},
        {"PHYSICAL", holds<m::PhysicalTherapies>, R"({})"},
        {"TREAT_PLAN", holds<m::TreatmentPlan>, R"({})"},
        {"INQUIRY_TIPS", holds<m::InquiryTips>, R"({"info":"i"})"},
        {"TMS_SOLUTIONS", holds<m::TmsSolutions>, R"({})"},
        {"TMS_OPERATIONS", holds<m::TmsOperations>, R"({})"},
        {"CONSULT_PROFILE", holds<m::ConsultProfile>, R"({})"},
        {"CONSULT_REASON", holds<m::ConsultReason>, R"({})"},
        {"CONSULT_TARGET", holds<m::ConsultTarget>, R"({})"},
        {"CONSULT_SYMPTOM", holds<m::ConsultSymptom>, R"({})"},
        {"CONSULT_PLAN", holds<m::ConsultPlan>, R"({})"},
        {"LEARN_INQUIRY_SCORE", holds<m::LearnInquiryScoring>,
         R"({"score":1,"totalScore":2,"info":"i","title":"t","prop":"p"})"},
        {"LEARN_INQUIRY_SUMMARY", holds<m::LearnInquirySummary>, R"({"content":"c"})"},
        {"LEARN_INQUIRY_RECORD", holds<m::LearnInquiryRecord>,
         R"({"recordList":[],"diagnosisList":[]})"},
        {"LEARN_CASE_FIVE_IDENTIFY_RECORD", holds<m::CaseFiveIdentifyScoringRecord>,
         R"({"score":1,"tipRecords":[],"recommendRecords":[]})"},
        {"LEARN_CASE_RECORD", holds<m::CaseScoringRecord>, R"({"summary":"s","directoryList":[]})"},
        {"CLINICAL_QUALITY_SCORE", holds<m::ClinicalQualityScoring>,
         R"({"currentScore":1,"criteriaScore":2,"info":"i","title":"t","prop":"p"})"},
        {"ORDER_DETECTION", holds<m::OrderDetection>, R"({"order":"o","detection":"d","level":1})"},
        {"HTP_IMAGE_SUMMARY", holds<m::ImageSummary>, R"({"content":"c"})"},
        {"HTP_PRELIMINARY_ANALYSIS_SUMMARY", holds<m::PreliminaryAnalysisSummary>,
         R"({"content":"c"})"},
        {"HTP_SUMMARY", holds<m::HtpSummary>, R"({"content":"c"})"},
        {"OCR_HTP_INFO", holds<m::OcrHtpInfo>,
         R"({"htpUserName":"a","htpUserAge":"b","htpUserGender":"c","htpUserPhone":"d","htpUserNumber":"e","htpUserNumber2":"f","htpUserJob":"g","htpUserEdu":"h","htpUserICU":"i","htpUserChiefComplaint":"j"})"},
        {"VISUAL_CHARTS", holds<m::VisualCharts>, R"({})"},
        {"DATA_INSIGHT", holds<m::DataInsight>, R"({"content":"c"})"},
        {"USER_CLINICAL_INFO", holds<m::UserClinicalInfo>,
         R"({"clinicalId":1,"name":"n","clinicalNum":"c","gender":1,"age":2})"},
        {"SKILL_RECALLS", holds<m::SkillRecalls>, R"({})"},
        {"BENCH_UPDATES", holds<m::BenchUpdates>, R"({})"},
        {"CHIEF_COMPLAINT", holds<m::ChiefComplaint>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_PRESENT", holds<m::HisPresent>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_PAST", holds<m::HisPast>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_PERSONAL", holds<m::HisPersonal>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_FAMILY", holds<m::HisFamily>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_ALLERGY", holds<m::HisAllergy>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_SURGERY", holds<m::HisSurgery>, R"({"content":"c","schemaName":"S"})"},
        {"SELF_AWARENESS", holds<m::SelfAwareness>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_MARITAL", holds<m::HisMarital>, R"({"content":"c","schemaName":"S"})"},
        {"HIS_MENSTRUAL", holds<m::HisMenstrual>, R"({"content":"c","schemaName":"S"})"},
        {"GENERAL", holds<m::PsyGeneral>, R"({"content":"c","schemaName":"S"})"},
        {"COGNITIVE", holds<m::PsyCognitive>, R"({"content":"c","schemaName":"S"})"},
        {"EMOTIONAL", holds<m::PsyEmotional>, R"({"content":"c","schemaName":"S"})"},
        {"BEHAVIORAL", holds<m::PsyBehavioral>, R"({"content":"c","schemaName":"S"})"},
        {"OUTLINES", holds<m::OutlineItems>, R"({"title":"t","roleName":"r"})"},
        {"EXPERT_OPINION", holds<m::ExpertOpinions>, R"({"expertsAndOpinions":[]})"},
        {"INQUIRY_PROGRESS", holds<m::InquiryProgress>, R"({"progress":1})"},
        {"INQUIRY_ADVICE", holds<m::InquiryAdvice>, R"({"direction":"d"})"},
        {"EXAM_ADVICE", holds<m::ExamAdvice>, R"({"direction":"d"})"},
        {"HIS_PROCESS", holds<m::HisProcess>, R"({})"},
        {"HIS_DRUG", holds<m::HisDrug>, R"({})"},
        {"HIS_EXAM", holds<m::HisExam>, R"({})"},
        {"HIS_BRIEF", holds<m::HisBrief>, R"({"content":"c","schemaName":"S"})"},
        {"MDT_REPORT", holds<m::MdtReportDetail>, R"({})"},
        {"EXTEND_RECORD", holds<m::RecordExtend>,
         R"({"propName":"p","title":"t","content":"c","schemaName":"S"})"},
        {"PAGE_LAYOUT", holds<m::PageLayout>, R"({})"},
        {"PLAN_LAYOUT", holds<m::PlanLayout>, R"({})"},
        {"PROFILE_LAYOUT", holds<m::ProfileLayout>, R"({})"},
        {"PAGE", holds<m::PageComponent>, R"({})"},
        {"LAYOUT", holds<m::LayoutComponent>, R"({})"},
        {"BUTTON", holds<m::ButtonComponent>, R"({})"},
        {"INPUT", holds<m::InputComponent>, R"({})"},
        {"SLIDER", holds<m::SliderComponent>, R"({})"},
        {"DATE_PICKER", holds<m::DatepickerComponent>, R"({})"},
    };
    return table;
}

}  // namespace models_testing
