#include "widgets/agent/clinical/record_table_cards.h"

#include "widgets/agent/common/card_text.h"

namespace widgets {

namespace {

constexpr int kOnsetSpacing = 4;
constexpr int kTableSpacing = 10;
constexpr double kOnsetHeaderPadding = 8;
constexpr double kTableHeaderPadding = 5;

RecordTableRow tableRow(const char* label, int height, int lines) {
    return {QString::fromUtf8(label), height, lines};
}

}  // namespace

const QList<RecordTableRow>& OnsetProcessHeader::rows() {
    static const QList<RecordTableRow> rows = {
        tableRow("描述", 45, 0),     tableRow("持续时间", 45, 2), tableRow("严重程度", 45, 2),
        tableRow("位置", 45, 2),     tableRow("相关症状", 65, 3), tableRow("加重因素", 45, 2),
        tableRow("缓解因素", 45, 2), tableRow("既往发作", 45, 2), tableRow("家族史", 45, 2),
        tableRow("社会史", 45, 2),   tableRow("用药史", 45, 2),   tableRow("过敏史", 45, 2),
        tableRow("风险因素", 45, 2), tableRow("生活方式", 45, 2), tableRow("诊断测试", 45, 2),
        tableRow("治疗史", 45, 2),   tableRow("随访计划", 45, 2), tableRow("其他备注", 45, 2),
        tableRow("发病日期", 45, 2),
    };
    return rows;
}

OnsetProcessHeader::OnsetProcessHeader(QWidget* parent)
    : RecordTableHeader(rows(), kOnsetHeaderPadding, kOnsetSpacing, 4, parent) {}

QString OnsetProcessCard::parseProp(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

OnsetProcessCard::OnsetProcessCard(const models::OnsetProcess& r, double width, QWidget* parent)
    : RecordTableColumn(
          OnsetProcessHeader::rows(),
          {r.description, parseProp(r.duration), parseProp(r.severity), parseProp(r.location),
           parseProp(r.associatedSymptoms), parseProp(r.aggravatingFactors),
           parseProp(r.relievingFactors), parseProp(r.previousEpisodes), parseProp(r.familyHistory),
           parseProp(r.socialHistory), parseProp(r.medicationHistory), parseProp(r.allergies),
           parseProp(r.riskFactors), parseProp(r.lifestyleFactors), parseProp(r.diagnosticTests),
           parseProp(r.treatmentHistory), parseProp(r.followUpPlan), parseProp(r.additionalNotes),
           parseProp(r.onsetDate)},
          width, kOnsetSpacing, true, parent) {}

const QList<RecordTableRow>& DrugHeader::rows() {
    static const QList<RecordTableRow> rows = {
        tableRow("药物名", 45, 0),   tableRow("用量", 45, 0),       tableRow("频率", 45, 0),
        tableRow("持续时间", 45, 0), tableRow("服药方式", 45, 0),   tableRow("服用说明", 45, 0),
        tableRow("附加信息", 65, 3), tableRow("可能副作用", 45, 2), tableRow("引用", 65, 3),
    };
    return rows;
}

DrugHeader::DrugHeader(QWidget* parent)
    : RecordTableHeader(rows(), kTableHeaderPadding, kTableSpacing, 4, parent) {}

DrugCard::DrugCard(const models::DrugPrescription& r, double width, QWidget* parent)
    : RecordTableColumn(DrugHeader::rows(),
                        {r.name, cardValue(r.dosage), cardValue(r.frequency), cardValue(r.duration),
                         cardValue(r.route), cardValue(r.instructions), cardValue(r.notes),
                         cardValue(r.sideEffects), cardValue(r.references)},
                        width, kTableSpacing, false, parent) {}

const QList<RecordTableRow>& PhysicalHeader::rows() {
    static const QList<RecordTableRow> rows = {
        tableRow("名称", 45, 0),     tableRow("频率", 45, 0),     tableRow("持续时间", 45, 0),
        tableRow("治疗参数", 65, 3), tableRow("操作说明", 65, 3), tableRow("说明", 65, 3),
        tableRow("描述", 65, 3),     tableRow("引用", 65, 3),
    };
    return rows;
}

PhysicalHeader::PhysicalHeader(QWidget* parent)
    : RecordTableHeader(rows(), kTableHeaderPadding, kTableSpacing, 4, parent) {}

PhysicalCard::PhysicalCard(const models::PhysicalTherapy& r, double width, QWidget* parent)
    : RecordTableColumn(PhysicalHeader::rows(),
                        {r.name, cardValue(r.frequency), cardValue(r.duration), cardValue(r.params),
                         cardValue(r.instructions), cardValue(r.notes), cardValue(r.description),
                         cardValue(r.references)},
                        width, kTableSpacing, false, parent) {}

const QList<RecordTableRow>& PsychotherapyHeader::rows() {
    static const QList<RecordTableRow> rows = {
        tableRow("名称", 45, 0), tableRow("频率", 45, 0), tableRow("持续时间", 45, 0),
        tableRow("说明", 65, 3), tableRow("描述", 65, 3), tableRow("引用", 65, 3),
    };
    return rows;
}

PsychotherapyHeader::PsychotherapyHeader(QWidget* parent)
    : RecordTableHeader(rows(), kTableHeaderPadding, kTableSpacing, 4, parent) {}

PsychotherapyCard::PsychotherapyCard(const models::Psychotherapy& r, double width, QWidget* parent)
    : RecordTableColumn(PsychotherapyHeader::rows(),
                        {r.name, cardValue(r.frequency), cardValue(r.duration), cardValue(r.notes),
                         cardValue(r.description), cardValue(r.references)},
                        width, kTableSpacing, false, parent) {}

const QList<RecordTableRow>& TreatmentPhaseHeader::rows() {
    static const QList<RecordTableRow> rows = {
        tableRow("阶段", 45, 0), tableRow("持续时间", 45, 0), tableRow("说明", 65, 3),
        tableRow("描述", 65, 3), tableRow("引用", 65, 3),
    };
    return rows;
}

TreatmentPhaseHeader::TreatmentPhaseHeader(QWidget* parent)
    : RecordTableHeader(rows(), kTableHeaderPadding, kTableSpacing, 4, parent) {}

TreatmentPhaseCard::TreatmentPhaseCard(const models::TreatmentPhase& r, double width,
                                       QWidget* parent)
    : RecordTableColumn(TreatmentPhaseHeader::rows(),
                        {r.phase, cardValue(r.duration), cardValue(r.notes),
                         cardValue(r.description), cardValue(r.references)},
                        width, kTableSpacing, false, parent) {}

}  // namespace widgets
