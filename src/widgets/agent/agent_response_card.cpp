#include "widgets/agent/agent_response_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <type_traits>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/widgets/containers.h"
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
#include "widgets/agent/agent_card_title.h"
#include "widgets/agent/charts/multi_chart.h"
#include "widgets/agent/clinical/clinical_base_card.h"
#include "widgets/agent/clinical/clinical_section_cards.h"
#include "widgets/agent/clinical/record_table_cards.h"
#include "widgets/agent/common/card_text.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/common/record_table.h"
#include "widgets/agent/consult/consult_cards.h"
#include "widgets/agent/expert/expert_cards.h"
#include "widgets/agent/history/his_cards.h"
#include "widgets/agent/inquiry/inquiry_cards.h"
#include "widgets/agent/learn/learn_cards.h"
#include "widgets/agent/mdt/mdt_cards.h"
#include "widgets/agent/page/page_layout_card.h"
#include "widgets/agent/plan/plan_layout_card.h"
#include "widgets/agent/report/report_cards.h"
#include "widgets/agent/skill/skill_recalls_card.h"
#include "widgets/agent/tms/tms_cards.h"
#include "widgets/markdown/drisk_markdown.h"

namespace widgets {

namespace {

constexpr int kGap = 8;

// The children of one response, added in order to the card's column.
class Children {
public:
    explicit Children(QVBoxLayout* column) : _column(column) {}
    Children& gap() {
        _column->addSpacing(kGap);
        return *this;
    }
    Children& addWide(QWidget* child) {
        _column->addWidget(child);
        return *this;
    }

private:
    QVBoxLayout* _column;
};

QWidget* markdownBody(const QString& text) {
    return cardMarkdown(cardFormat(text), cardStyle(16, darkText()));
}

// A column of `items`, `spacing` apart, left-aligned.
QWidget* stacked(const QList<QWidget*>& items, int spacing) {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, spacing);
    for (QWidget* item : items) layout->addWidget(item);
    return column;
}

// The title row, a thin divider and the body in a card box.
void framed(Children& out, const char* icon, const char* title, QWidget* body, double width,
            double radius, int spacing = 0) {
    out.gap().addWide(titledCard(QString::fromLatin1(icon), QString::fromUtf8(title), body, width,
                                 radius, spacing));
}

void strip(Children& out, const QString& text, QWidget* body) {
    out.gap().addWide(AgentResponseCard::title(text)).addWide(body);
}

// The title row, then the label column beside one column per entry, scrolling sideways.
template <class Entry, class Card, class Header>
void scroller(Children& out, const char* icon, const char* title, const QList<Entry>& entries,
              double columnWidth) {
    QList<QWidget*> columns;
    for (const Entry& entry : entries) columns << new Card(entry, columnWidth);
    out.gap()
        .addWide(new AgentCardTitle(QString::fromLatin1(icon), false, QString::fromUtf8(title)))
        .addWide(new RecordTable(new Header, columns));
}

// The grey text box of the drawing-test summaries.
QWidget* textBox(const QString& content) {
    framework::CommonContainerOptions box;
    box.margin = 0;
    box.radius = 0;
    box.padding = 8;
    box.noBorder = true;
    return new framework::CommonContainer(cardLabel(content, cardStyle(14, greyText())), -1, box);
}

template <class Card, class Record>
bool bareWithWidth(const Record& record, double width, Children& out) {
    out.addWide(new Card(record, width));
    return true;
}

template <class Card, class Record>
bool bare(const Record& record, double, Children& out) {
    out.addWide(new Card(record));
    return true;
}

// Each row tests the output's exact class; the first that holds it builds the children and says
// whether its condition held.
bool buildRows(const models::AgentSchema& output, double width,
               const std::shared_ptr<framework::FilePicker>& picker, Children& children) {
    using namespace models;
    bool built = false;
    bool matched = false;
    const auto row = [&](auto tag, auto build) {
        using Record = typename decltype(tag)::type;
        if (matched) return;
        if (const Record* record = output.as<Record>()) {
            matched = true;
            built = build(*record, width, children);
        }
    };
#define ROW(Record) row(std::type_identity<models::Record>{},
    ROW(SummarizeContent)[](const SummarizeContent& r, double w, Children& out) {
        framed(out, "60030", "总结", markdownBody(r.content.value_or(QString())), w, 0);
        return true;
    });
    ROW(DeepReport)[](const DeepReport& r, double w, Children& out) {
        framed(out, "59933", "报告", markdownBody(r.content), w, 0);
        return true;
    });
    ROW(InquiryTips)[](const InquiryTips& r, double, Children& out) {
        if (r.tips.isEmpty()) return false;
        framed(out, "61509", "问诊提示", new InquiryTipsCard(r), -1, 0);
        return true;
    });
    ROW(SymptomDetails)[](const SymptomDetails& r, double w, Children& out) {
        if (r.details.isEmpty()) return false;
        auto* wrap = new QWidget;
        auto* flow = new framework::FlowLayout(8, 8, wrap);
        for (const auto& detail : r.details) flow->addWidget(new SymptomCard(detail));
        framed(out, "62394", "症状", wrap, w, 5, 4);
        return true;
    });
    ROW(SyndromeDetails)[](const SyndromeDetails& r, double w, Children& out) {
        if (r.details.isEmpty()) return false;
        QList<QWidget*> cards;
        for (const auto& detail : r.details) cards << new HSyndromeCard(detail);
        framed(out, "60468", "综合征", stacked(cards, 4), w, 5, 4);
        return true;
    });
    ROW(OnsetProcessDetails)[](const OnsetProcessDetails& r, double w, Children& out) {
        if (r.details.isEmpty()) return false;
        scroller<OnsetProcess, OnsetProcessCard, OnsetProcessHeader>(
            out, "60742", "病程记录", r.details, r.calculateWidth(w));
        return true;
    });
    ROW(DiagnosisAndDiff)[](const DiagnosisAndDiff& r, double w, Children& out) {
        if (r.diagnoses.isEmpty() && r.differentialDiagnoses.isEmpty()) return false;
        out.gap();
        const auto section = [&](const char* icon, const char* title,
                                 const QList<DiagnosisDetail>& list) {
            if (list.isEmpty()) return;
            QList<QWidget*> cards;
            for (const auto& entry : list) cards << new DiagnosisCard(entry);
            out.addWide(titledCard(QString::fromLatin1(icon), QString::fromUtf8(title),
                                   stacked(cards, 4), w, 5, 4));
        };
        section("62386", "诊断建议", r.diagnoses);
        section("60861", "鉴别诊断", r.differentialDiagnoses);
        return true;
    });
    ROW(RecordGenerateResult)[](const RecordGenerateResult& r, double, Children& out) {
        strip(out, r.title, markdownBody(r.content));
        return true;
    });
    ROW(MdtExpertSpeak)[](const MdtExpertSpeak& r, double, Children& out) {
        strip(out, r.expertName, new MdtExpertSpeakCard(r));
        return true;
    });
    ROW(RecordProcessedResult)[](const RecordProcessedResult& r, double, Children& out) {
        if (r.content.isEmpty()) return false;
        framework::CommonContainerOptions box;
        box.radius = 0;
        strip(out, QStringLiteral("数据预处理"),
              new framework::CommonContainer(markdownBody(r.content), -1, box));
        return true;
    });
    ROW(RecordGenerateFields)[](const RecordGenerateFields& r, double, Children& out) {
        auto* wrap = new QWidget;
        auto* flow = new framework::FlowLayout(0, 0, wrap);
        framework::TagContainerOptions chip;
        chip.margin = 4;
        for (const QString& field : r.fields) {
            flow->addWidget(
                new framework::TagContainer(cardLabel(field, cardStyle(14, Qt::black)), chip));
        }
        strip(out, QStringLiteral("字段过滤"), new framework::CommonContainer(wrap, -1));
        return true;
    });
    ROW(DrugPrescriptions)[](const DrugPrescriptions& r, double w, Children& out) {
        if (r.prescriptions.isEmpty()) return false;
        scroller<DrugPrescription, DrugCard, DrugHeader>(out, "60215", "用药建议", r.prescriptions,
                                                         r.calculateWidth(w));
        return true;
    });
    ROW(Psychotherapies)[](const Psychotherapies& r, double w, Children& out) {
        if (r.psychotherapies.isEmpty()) return false;
        scroller<Psychotherapy, PsychotherapyCard, PsychotherapyHeader>(
            out, "61491", "心理治疗", r.psychotherapies, r.calculateWidth(w));
        return true;
    });
    ROW(PhysicalTherapies)[](const PhysicalTherapies& r, double w, Children& out) {
        if (r.therapies.isEmpty()) return false;
        scroller<PhysicalTherapy, PhysicalCard, PhysicalHeader>(out, "62645", "物理治疗",
                                                                r.therapies, r.calculateWidth(w));
        return true;
    });
    ROW(TreatmentPlan)[](const TreatmentPlan& r, double w, Children& out) {
        if (r.phases.isEmpty()) return false;
        scroller<TreatmentPhase, TreatmentPhaseCard, TreatmentPhaseHeader>(
            out, "60935", "治疗方案", r.phases, r.calculateWidth(w));
        return true;
    });
    ROW(TmsSolutions)[](const TmsSolutions& r, double w, Children& out) {
        if (r.solutions.isEmpty()) return false;
        QList<QWidget*> columns;
        const double columnWidth = r.onlyOne() ? -1 : r.calculateWidth(w);
        for (const auto& solution : r.solutions) {
            columns << new TmsSolutionCard(solution, columnWidth);
        }
        out.gap()
            .addWide(
                new AgentCardTitle(QStringLiteral("61493"), false, QStringLiteral("TMS 治疗方案")))
            .addWide(new RecordTable(new TmsSolutionHeader, columns));
        return true;
    });
    ROW(TmsOperations)[](const TmsOperations& r, double, Children& out) {
        if (r.operations.isEmpty()) return false;
        for (const auto& operation : r.operations) {
            strip(out, operation.name, new TmsOperationCard(operation));
        }
        return true;
    });
    row(std::type_identity<models::ConsultProfile>{}, bare<ConsultProfileCard, ConsultProfile>);
    row(std::type_identity<models::ConsultReason>{}, bare<ConsultReasonCard, ConsultReason>);
    row(std::type_identity<models::ConsultSymptom>{}, bare<ConsultSymptomCard, ConsultSymptom>);
    row(std::type_identity<models::ConsultTarget>{},
        bareWithWidth<ConsultTargetCard, ConsultTarget>);
    row(std::type_identity<models::ConsultPlan>{}, bare<ConsultPlanCard, ConsultPlan>);
    ROW(LearnInquiryScoring)[](const LearnInquiryScoring& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(r.title)).addWide(new LearnInquiryScoreCard(r));
        return true;
    });
    ROW(LearnInquirySummary)[](const LearnInquirySummary& r, double, Children& out) {
        out.addWide(new AgentCardTitle(QStringLiteral("59933"), false, QStringLiteral("问诊总结")))
            .addWide(new LearnInquirySummaryCard(r));
        return true;
    });
    ROW(LearnInquiryRecord)[](const LearnInquiryRecord& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(QStringLiteral("病历和诊断信息")))
            .addWide(new LearnInquiryRecordCard(r));
        return true;
    });
    ROW(CaseFiveIdentifyScoringRecord)
    [](const CaseFiveIdentifyScoringRecord& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(QStringLiteral("五步识精评分")))
            .addWide(new CaseFiveIdentifyRecordCard(r));
        return true;
    });
    ROW(CaseScoringRecord)[](const CaseScoringRecord& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(QStringLiteral("案例学习评分")))
            .addWide(new CaseScoringRecordCard(r));
        return true;
    });
    ROW(ClinicalQualityScoring)[](const ClinicalQualityScoring& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(r.title)).addWide(new ClinicalScoringRecordCard(r));
        return true;
    });
    row(std::type_identity<models::OrderDetection>{}, bare<OrderDetectionCard, OrderDetection>);
    ROW(ImageSummary)[](const ImageSummary& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(QStringLiteral("特征信息")))
            .addWide(textBox(r.content));
        return true;
    });
    ROW(PreliminaryAnalysisSummary)[](const PreliminaryAnalysisSummary& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(QStringLiteral("初步报告")))
            .addWide(textBox(r.content));
        return true;
    });
    ROW(HtpSummary)[](const HtpSummary& r, double, Children& out) {
        out.addWide(AgentResponseCard::title(QStringLiteral("最终报告")))
            .addWide(textBox(r.content));
        return true;
    });
    row(std::type_identity<models::VisualCharts>{}, bareWithWidth<MultiChart, VisualCharts>);
    row(std::type_identity<models::DataInsight>{}, bare<DataInsightCard, DataInsight>);
    row(std::type_identity<models::UserClinicalInfo>{}, bare<PatientInfoCard, UserClinicalInfo>);
    ROW(BenchUpdates)[](const BenchUpdates&, double, Children&) { return false; });
    row(std::type_identity<models::ChiefComplaint>{},
        bareWithWidth<ChiefComplaintCard, ChiefComplaint>);
    row(std::type_identity<models::HisPresent>{}, bareWithWidth<HisPresentCard, HisPresent>);
    row(std::type_identity<models::HisPast>{}, bareWithWidth<HisPastCard, HisPast>);
    row(std::type_identity<models::HisPersonal>{}, bareWithWidth<HisPersonalCard, HisPersonal>);
    row(std::type_identity<models::HisMarital>{}, bareWithWidth<HisMaritalCard, HisMarital>);
    row(std::type_identity<models::HisMenstrual>{}, bareWithWidth<HisMenstrualCard, HisMenstrual>);
    row(std::type_identity<models::HisSurgery>{}, bareWithWidth<HisSurgeryCard, HisSurgery>);
    row(std::type_identity<models::HisAllergy>{}, bareWithWidth<HisAllergyCard, HisAllergy>);
    row(std::type_identity<models::HisFamily>{}, bareWithWidth<HisFamilyCard, HisFamily>);
    row(std::type_identity<models::PsyGeneral>{}, bareWithWidth<PsyGeneralCard, PsyGeneral>);
    row(std::type_identity<models::PsyEmotional>{}, bareWithWidth<PsyEmotionalCard, PsyEmotional>);
    row(std::type_identity<models::PsyCognitive>{}, bareWithWidth<PsyCognitiveCard, PsyCognitive>);
    row(std::type_identity<models::SelfAwareness>{},
        bareWithWidth<SelfAwarenessCard, SelfAwareness>);
    row(std::type_identity<models::PsyBehavioral>{},
        bareWithWidth<PsyBehavioralCard, PsyBehavioral>);
    row(std::type_identity<models::HisBrief>{}, bareWithWidth<HisBriefCard, HisBrief>);
    row(std::type_identity<models::OutlineItems>{}, bareWithWidth<OutlinesCard, OutlineItems>);
    row(std::type_identity<models::SkillRecalls>{}, bareWithWidth<SkillRecallsCard, SkillRecalls>);
    row(std::type_identity<models::ExpertOpinions>{},
        bareWithWidth<ExpertOpinionsCard, ExpertOpinions>);
    row(std::type_identity<models::InquiryProgress>{},
        bareWithWidth<InquiryProgressCard, InquiryProgress>);
    row(std::type_identity<models::InquiryAdvice>{},
        bareWithWidth<InquiryAdviceCard, InquiryAdvice>);
    row(std::type_identity<models::ExamAdvice>{}, bareWithWidth<ExamAdviceCard, ExamAdvice>);
    ROW(HisProcess)[](const HisProcess& r, double w, Children& out) {
        return !r.items.isEmpty() && bareWithWidth<HisProcessCard>(r, w, out);
    });
    ROW(HisDrug)[](const HisDrug& r, double w, Children& out) {
        return !r.items.isEmpty() && bareWithWidth<HisDrugCard>(r, w, out);
    });
    ROW(HisExam)[](const HisExam& r, double w, Children& out) {
        return !r.items.isEmpty() && bareWithWidth<HisExamCard>(r, w, out);
    });
    row(std::type_identity<models::RecordExtend>{}, bareWithWidth<RecordExtendCard, RecordExtend>);
    row(std::type_identity<models::MdtReportDetail>{},
        bareWithWidth<MdtReportDetailCard, MdtReportDetail>);
    ROW(PageLayout)[&picker](const PageLayout& r, double w, Children& out) {
        if (!r.isNotEmpty()) return false;
        out.addWide(new PageLayoutCard(r, w, picker));
        return true;
    });
    ROW(PlanLayout)[](const PlanLayout& r, double w, Children& out) {
        return r.isNotEmpty() && bareWithWidth<PlanLayoutCard>(r, w, out);
    });
    ROW(ProfileLayout)[&picker](const ProfileLayout& r, double w, Children& out) {
        if (!r.isNotEmpty()) return false;
        out.addWide(new ProfileLayoutCard(r, w, picker));
        return true;
    });
#undef ROW
    return built;
}

}  // namespace

AgentResponseCard::AgentResponseCard(models::AgentSchema output, double width,
                                     std::shared_ptr<framework::FilePicker> picker, QWidget* parent)
    : QWidget(parent), _output(std::move(output)), _width(width), _picker(std::move(picker)) {
    rebuild();
}

void AgentResponseCard::setOutput(models::AgentSchema output) {
    _output = std::move(output);
    rebuild();
}

void AgentResponseCard::rebuild() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 0);
    Children children(layout);
    _empty = !buildRows(_output, _width, _picker, children);
    if (_empty) {
        // A failed condition leaves what the row began (its gap) out as well.
        delete column;
        column = new QWidget;
        cardColumn(column, 0);
    }
    _body = setCardBody(this, _body, column);
}

QWidget* AgentResponseCard::title(const QString& text) {
    auto* band = new QWidget;
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(10);
    row->addWidget(cardLabel(text, cardStyle(16, Qt::white)), 1);
    framework::CommonContainerOptions box;
    box.color = framework::AppColors::mainColor();
    box.padding = 4;
    box.justTopRadius = true;
    return new framework::CommonContainer(band, -1, box);
}

}  // namespace widgets
