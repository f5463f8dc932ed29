#include "models/agent/agent_schema_convert.h"

#include <QLatin1StringView>
#include <limits>
#include <optional>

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

namespace models {

namespace json = framework::json;

namespace {

template <class T>
AgentSchema readSchema(const framework::Json& object, int depth) {
    if constexpr (requires { T::fromJson(object, depth); }) {
        return AgentSchema::of(T::fromJson(object, depth));
    } else {
        return AgentSchema::of(T::fromJson(object));
    }
}

struct SchemaEntry {
    QLatin1StringView name;
    AgentSchema (*read)(const framework::Json& object, int depth);
};

// In the order the names are compared.
constexpr SchemaEntry kSchemaTable[] = {
    {QLatin1StringView("SYMPTOMS"), readSchema<SymptomDetails>},
    {QLatin1StringView("SYNDROMES"), readSchema<SyndromeDetails>},
    {QLatin1StringView("SUMMARY"), readSchema<SummarizeContent>},
    {QLatin1StringView("REPORT"), readSchema<DeepReport>},
    {QLatin1StringView("DIAGNOSIS"), readSchema<DiagnosisAndDiff>},
    {QLatin1StringView("ONSET"), readSchema<OnsetProcessDetails>},
    {QLatin1StringView("FIELDS"), readSchema<RecordGenerateFields>},
    {QLatin1StringView("RECORD"), readSchema<RecordGenerateResult>},
    {QLatin1StringView("RECORDS"), readSchema<RecordGenerateResults>},
    {QLatin1StringView("PROCESSED"), readSchema<RecordProcessedResult>},
    {QLatin1StringView("SPEAK"), readSchema<MdtExpertSpeak>},
    {QLatin1StringView("SPEAKS"), readSchema<MdtExpertSpeaks>},
    {QLatin1StringView("DRUGS"), readSchema<DrugPrescriptions>},
    {QLatin1StringView("PSYCHOTHERAPIES"), readSchema<Psychotherapies>},
    {QLatin1StringView("PHYSICAL"), readSchema<PhysicalTherapies>},
    {QLatin1StringView("TREAT_PLAN"), readSchema<TreatmentPlan>},
    {QLatin1StringView("INQUIRY_TIPS"), readSchema<InquiryTips>},
    {QLatin1StringView("TMS_SOLUTIONS"), readSchema<TmsSolutions>},
    {QLatin1StringView("TMS_OPERATIONS"), readSchema<TmsOperations>},
    {QLatin1StringView("CONSULT_PROFILE"), readSchema<ConsultProfile>},
    {QLatin1StringView("CONSULT_REASON"), readSchema<ConsultReason>},
    {QLatin1StringView("CONSULT_TARGET"), readSchema<ConsultTarget>},
    {QLatin1StringView("CONSULT_SYMPTOM"), readSchema<ConsultSymptom>},
    {QLatin1StringView("CONSULT_PLAN"), readSchema<ConsultPlan>},
    {QLatin1StringView("LEARN_INQUIRY_SCORE"), readSchema<LearnInquiryScoring>},
    {QLatin1StringView("LEARN_INQUIRY_SUMMARY"), readSchema<LearnInquirySummary>},
    {QLatin1StringView("LEARN_INQUIRY_RECORD"), readSchema<LearnInquiryRecord>},
    {QLatin1StringView("LEARN_CASE_FIVE_IDENTIFY_RECORD"),
     readSchema<CaseFiveIdentifyScoringRecord>},
    {QLatin1StringView("LEARN_CASE_RECORD"), readSchema<CaseScoringRecord>},
    {QLatin1StringView("CLINICAL_QUALITY_SCORE"), readSchema<ClinicalQualityScoring>},
    {QLatin1StringView("ORDER_DETECTION"), readSchema<OrderDetection>},
    {QLatin1StringView("HTP_IMAGE_SUMMARY"), readSchema<ImageSummary>},
    {QLatin1StringView("HTP_PRELIMINARY_ANALYSIS_SUMMARY"), readSchema<PreliminaryAnalysisSummary>},
    {QLatin1StringView("HTP_SUMMARY"), readSchema<HtpSummary>},
    {QLatin1StringView("OCR_HTP_INFO"), readSchema<OcrHtpInfo>},
    {QLatin1StringView("VISUAL_CHARTS"), readSchema<VisualCharts>},
    {QLatin1StringView("DATA_INSIGHT"), readSchema<DataInsight>},
    {QLatin1StringView("USER_CLINICAL_INFO"), readSchema<UserClinicalInfo>},
    {QLatin1StringView("SKILL_RECALLS"), readSchema<SkillRecalls>},
    {QLatin1StringView("BENCH_UPDATES"), readSchema<BenchUpdates>},
    {QLatin1StringView("CHIEF_COMPLAINT"), readSchema<ChiefComplaint>},
    {QLatin1StringView("HIS_PRESENT"), readSchema<HisPresent>},
    {QLatin1StringView("HIS_PAST"), readSchema<HisPast>},
    {QLatin1StringView("HIS_PERSONAL"), readSchema<HisPersonal>},
    {QLatin1StringView("HIS_FAMILY"), readSchema<HisFamily>},
    {QLatin1StringView("HIS_ALLERGY"), readSchema<HisAllergy>},
    {QLatin1StringView("HIS_SURGERY"), readSchema<HisSurgery>},
    {QLatin1StringView("SELF_AWARENESS"), readSchema<SelfAwareness>},
    {QLatin1StringView("HIS_MARITAL"), readSchema<HisMarital>},
    {QLatin1StringView("HIS_MENSTRUAL"), readSchema<HisMenstrual>},
    {QLatin1StringView("GENERAL"), readSchema<PsyGeneral>},
    {QLatin1StringView("COGNITIVE"), readSchema<PsyCognitive>},
    {QLatin1StringView("EMOTIONAL"), readSchema<PsyEmotional>},
    {QLatin1StringView("BEHAVIORAL"), readSchema<PsyBehavioral>},
    {QLatin1StringView("OUTLINES"), readSchema<OutlineItems>},
    {QLatin1StringView("EXPERT_OPINION"), readSchema<ExpertOpinions>},
    {QLatin1StringView("INQUIRY_PROGRESS"), readSchema<InquiryProgress>},
    {QLatin1StringView("INQUIRY_ADVICE"), readSchema<InquiryAdvice>},
    {QLatin1StringView("EXAM_ADVICE"), readSchema<ExamAdvice>},
    {QLatin1StringView("HIS_PROCESS"), readSchema<HisProcess>},
    {QLatin1StringView("HIS_DRUG"), readSchema<HisDrug>},
    {QLatin1StringView("HIS_EXAM"), readSchema<HisExam>},
    {QLatin1StringView("HIS_BRIEF"), readSchema<HisBrief>},
    {QLatin1StringView("MDT_REPORT"), readSchema<MdtReportDetail>},
    {QLatin1StringView("EXTEND_RECORD"), readSchema<RecordExtend>},
    {QLatin1StringView("PAGE_LAYOUT"), readSchema<PageLayout>},
    {QLatin1StringView("PLAN_LAYOUT"), readSchema<PlanLayout>},
    {QLatin1StringView("PROFILE_LAYOUT"), readSchema<ProfileLayout>},
    {QLatin1StringView("PAGE"), readSchema<PageComponent>},
    {QLatin1StringView("LAYOUT"), readSchema<LayoutComponent>},
    {QLatin1StringView("BUTTON"), readSchema<ButtonComponent>},
    {QLatin1StringView("INPUT"), readSchema<InputComponent>},
    {QLatin1StringView("SLIDER"), readSchema<SliderComponent>},
    {QLatin1StringView("DATE_PICKER"), readSchema<DatepickerComponent>},
};

int schemaKeyDigit(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = base;
    if (u >= u'0' && u <= u'9') value = u - u'0';
    if (u >= u'a' && u <= u'f') value = u - u'a' + 10;
    if (u >= u'A' && u <= u'F') value = u - u'A' + 10;
    return value < base ? value : -1;
}

// An integer literal: an optional sign and decimal digits, or "0x" and hexadecimal digits, with
// white space around; none for anything else or a value outside qint64.
std::optional<qint64> parseSchemaMapKey(const QString& text) {
    const QString key = text.trimmed();
    const bool hex = key.startsWith(u"0x");
    const bool negative = !hex && key.startsWith(u'-');
    const qsizetype first = hex ? 2 : (negative || key.startsWith(u'+')) ? 1 : 0;
    if (first == key.size()) return std::nullopt;
    const int base = hex ? 16 : 10;
    // Accumulated below zero, whose range reaches qint64's minimum.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (qsizetype at = first; at < key.size(); ++at) {
        const int digit = schemaKeyDigit(key[at], base);
        if (digit < 0 || value < (lowest + digit) / base) return std::nullopt;
        value = value * base - digit;
    }
    if (negative) return value;
    if (value == lowest) return std::nullopt;
    return -value;
}

}  // namespace

AgentSchema convertToAgentSchema(const QString& schemaName, const framework::Json& object,
                                 SchemaDecodeOptions options) {
    for (const SchemaEntry& entry : kSchemaTable) {
        if (schemaName != entry.name) continue;
        return entry.read(options.isSubSchema ? object : parseResponse(object), options.depth);
    }
    return {};
}

const framework::Json& parseResponse(const framework::Json& envelope) {
    static const framework::Json empty = framework::Json::object();
    const framework::Json& data = json::requireObject(envelope, "data");
    const auto response = data.find("response");
    if (response == data.end()) return empty;
    if (response->is_object()) return *response;
    if (response->is_string()) return data;
    return empty;
}

QList<AgentSchema> convertToAgentSchemas(const framework::Json& value) {
    QList<AgentSchema> schemas;
    if (!value.is_array()) return schemas;
    schemas.reserve(qsizetype(value.size()));
    for (const framework::Json& item : value) {
        std::optional<QString> name;
        if (item.is_object()) {
            name = json::optString(item, "schema");
            if (!name) name = json::optString(item, "schemaName");
        }
        if (name) {
            schemas.append(convertToAgentSchema(*name, item, {.isSubSchema = true}));
        } else {
            json::checkNestingOf(item, "schemas");
            schemas.append(AgentSchema::carry(item));
        }
    }
    return schemas;
}

AgentSchemaMap convertToAgentSchemaMap(const framework::Json& value) {
    AgentSchemaMap map;
    if (!value.is_object()) return map;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QString key = framework::json::utf8Text(it.key());
        const std::optional<qint64> number = parseSchemaMapKey(key);
        if (!number) throw framework::JsonFormatError(it.key(), "not an integer key");
        map.insert(*number, convertToAgentSchemas(it.value()));
    }
    return map;
}

}  // namespace models
