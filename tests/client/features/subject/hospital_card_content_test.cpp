#include "client/features/subject/hospital_card_content.h"

#include <gtest/gtest.h>

#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"
#include "support/print_to.h"

namespace {

using Body = client::HospitalCardContent::Body;

TEST(HospitalCardContentTest, VisitsAndDiagnosesNameTheirKindAndDiagnosesColourTheirTitle) {
    const struct {
        std::optional<qint64> type;
        const char* title;
    } visits[] = {{1, "[住院] 精神一科"},
                  {2, "[门诊] 精神一科"},
                  {3, "[其他] 精神一科"},
                  {std::nullopt, "[其他] 精神一科"}};
    for (const auto& c : visits) {
        models::OraPatientVisit visit;
        visit.visitType = c.type;
        visit.visitDept = QStringLiteral("精神一科");
        const client::HospitalCardContent card = client::hospitalCard(visit);
        EXPECT_EQ(card.title, QString::fromUtf8(c.title));
        EXPECT_EQ(card.tag, QStringLiteral("就诊"));
        EXPECT_EQ(card.body, Body::note);
        EXPECT_EQ(card.text, QString()) << "no serial number shows as empty text";
        EXPECT_EQ(card.time, QStringLiteral("-"));
    }
    const struct {
        std::optional<qint64> type;
        const char* text;
        QRgb title;
    } diagnoses[] = {{2, "[入院] F32", 0xFF2196F3},
                     {3, "[出院] F32", 0xFF4CAF50},
                     {1, "[门(急)诊] F32", 0xFF4CAF50},
                     {std::nullopt, "[门(急)诊] F32", 0xFF4CAF50}};
    for (const auto& c : diagnoses) {
        models::OraPatientDiagnosis diagnosis;
        diagnosis.diagnosisType = c.type;
        diagnosis.diagnosisCode = QStringLiteral("F32");
        diagnosis.diagnosisTime = QStringLiteral("2025-11-20 10:30:00");
        const client::HospitalCardContent card = client::hospitalCard(diagnosis);
        EXPECT_EQ(card.text, QString::fromUtf8(c.text));
        EXPECT_EQ(card.titleColor, QColor::fromRgba(c.title));
        EXPECT_EQ(card.time, QStringLiteral("2025-11-20 10:30"));
    }
}

TEST(HospitalCardContentTest, OrdersShowTheirTypeInBracketsInTheTypesColour) {
    const struct {
        std::optional<QString> type;
        const char* title;
        QRgb colour;
    } cases[] = {{QStringLiteral("9"), "[9] 舍曲林", 0xFF000000},
                 {std::nullopt, "[其他] 舍曲林", 0xFF000000}};
    for (const auto& c : cases) {
        models::OraPatientOrder order;
        order.orderType = c.type;
        order.orderContent = QStringLiteral("舍曲林");
        const client::HospitalCardContent card = client::hospitalCard(order);
        EXPECT_EQ(card.title, QString::fromUtf8(c.title));
        EXPECT_EQ(card.titleColor, QColor::fromRgba(c.colour));
        EXPECT_EQ(card.body, Body::none);
    }
    models::OraPatientOrder drug;
    drug.orderType = QStringLiteral("1");
    EXPECT_EQ(client::hospitalCard(drug).titleColor, drug.typeColor());
    EXPECT_NE(drug.typeColor(), QColor(Qt::black));
}

TEST(HospitalCardContentTest, DetailButtonsShowWhileTheLongTextIsMissing) {
    models::OraOutPatientRecord outpatient;
    EXPECT_TRUE(client::hospitalCard(outpatient).detail);
    outpatient.hisPresent = QStringLiteral("两周来情绪低落");
    EXPECT_FALSE(client::hospitalCard(outpatient).detail);
    EXPECT_EQ(client::hospitalCard(outpatient).body, Body::markdown);

    models::OraPatientProcess process;
    EXPECT_TRUE(client::hospitalCard(process).detail);
    process.diaBasis = QStringLiteral("依据");
    EXPECT_FALSE(client::hospitalCard(process).detail);

    models::OraPatientTest test;
    test.recordDoctor = QString();
    client::HospitalCardContent card = client::hospitalCard(test);
    EXPECT_TRUE(card.detail);
    EXPECT_EQ(card.doctor, QString()) << "an empty doctor still shows its line";
    test.testDetail = QStringLiteral("血常规：结果均在参考范围内");
    card = client::hospitalCard(test);
    EXPECT_FALSE(card.detail);
    EXPECT_EQ(card.text, test.testDetail);
}

TEST(HospitalCardContentTest, ExaminationsShowTheirReportFindingAndADoctorOnlyWhenNamed) {
    models::OraPatientExam exam;
    exam.recordDoctor = QString();
    client::HospitalCardContent card = client::hospitalCard(exam);
    EXPECT_EQ(card.title, QStringLiteral("无"));
    EXPECT_EQ(card.heading, QStringLiteral("无"));
    EXPECT_FALSE(card.doctor);
    exam.recordDoctor = QStringLiteral("李医生");
    exam.see = QStringLiteral("未见异常");
    card = client::hospitalCard(exam);
    EXPECT_EQ(card.doctor, QStringLiteral("李医生"));
    EXPECT_EQ(card.text, QStringLiteral("未见异常"));
    EXPECT_FALSE(card.detail);
}

}  // namespace
