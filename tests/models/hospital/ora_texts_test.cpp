#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/core/clock.h"
#include "models/hospital/torvanel/ora_outpatient_record.h"
#include "models/hospital/torvanel/ora_patient_admission.h"
#include "models/hospital/torvanel/ora_patient_diagnosis.h"
#include "models/hospital/torvanel/ora_patient_discharge.h"
#include "models/hospital/torvanel/ora_patient_exam.h"
#include "models/hospital/torvanel/ora_patient_order.h"
#include "models/hospital/torvanel/ora_patient_process.h"
#include "models/hospital/torvanel/ora_patient_profile.h"
#include "models/hospital/torvanel/ora_patient_test.h"
#include "models/hospital/torvanel/ora_patient_visit.h"
#include "models/json_literal.h"

namespace {

using models_test::j;

TEST(OraRecordTexts, CourseRecordSectionsInOrderEndingWithTheTimeAndALineFeed) {
    models::OraPatientProcess p;
    EXPECT_EQ(p.formatContent(), "");
    p.chiefComplaint = "情绪低落";
    EXPECT_EQ(p.formatContent(), "#### 主诉：\n情绪低落\n");
    p.chiefComplaint = "";
    EXPECT_EQ(p.formatContent(), "#### 主诉：\n\n");
    p.rehaPlan = "康复";
    p.diaBasis = "第一行\n第二行";
    p.recordTime = "2025-11-21T09:00:30";
    EXPECT_EQ(p.formatContent(),
              "#### 主诉：\n\n#### 诊断依据：\n第一行\n第二行\n#### 康复计划：\n康复\n"
              "#### 记录时间：\n2025-11-21 09:00\n");
}

TEST(OraRecordTexts, DocumentsCloseWithTheirOwnTimeForm) {
    models::OraPatientAdmission a;
    a.diagnosis = "抑郁发作";
    a.behavioral = "少动";
    a.recordTime = "2025-11-20 10:00:00";
    EXPECT_EQ(a.formatText(),
              "#### 诊断：\n抑郁发作\n#### 意志行为：\n少动\n#### 记录时间：\n2025-11-20 10:00");

    models::OraPatientDischarge d;
    d.process = "治疗顺利";
    d.efficacy = "好转";
    EXPECT_EQ(d.formatText(), "");
    d.outshopStatus = "平稳";
    d.recordTime = "2025-12-01 10:00:00";
    EXPECT_EQ(d.formatText(), "#### 出院情况：\n平稳\n#### 记录时间：\n2025-12-01 10:00\n");

    models::OraOutPatientRecord o;
    o.hisMarital = "已婚";
    o.hisInfectious = "无";
    o.hisFamily = "无";
    o.recordTime = "2025-10-02 14:03:27";
    EXPECT_EQ(o.formatText(),
              "#### 婚育史：\n已婚\n#### 传染病史：\n无\n#### 家族史：\n无\n"
              "#### 记录时间：\n2025-10-02 14:03:27");
}

// A time the server wrote in some other form is shown as it came instead of failing the page.
TEST(OraRecordTexts, UnreadableTimesShowAsSent) {
    models::OraPatientProcess p;
    p.recordTime = "昨天上午";
    EXPECT_EQ(p.formatContent(), "#### 记录时间：\n昨天上午\n");
    models::OraPatientAdmission a;
    a.recordTime = "";
    EXPECT_EQ(a.formatText(), "#### 记录时间：\n");

    models::OraPatientProfile profile;
    profile.lastVisitTime = "上周";
    EXPECT_EQ(profile.visitTime(), "上周");
    profile.birthDate = "1980年";
    EXPECT_EQ(profile.age(), 0);
    EXPECT_FALSE(profile.ageValid());
}

TEST(OraRecordTexts, CopyFromTakesTheLongTextsOnly) {
    auto listed = models::OraPatientProcess::fromJson(
        j(R"({"id":1,"hisPast":"旧","recordTime":"2025-01-01","bedNo":"12","serialNo":3})"));
    listed.content = "展开";
    const auto full = models::OraPatientProcess::fromJson(j(
        R"({"id":2,"recordContent":"病情平稳","recordTime":"2025-02-02","bedNo":"99","serialNo":4})"));
    listed.copyFrom(full);
    EXPECT_FALSE(listed.hisPast.has_value());
    EXPECT_EQ(listed.recordContent, "病情平稳");
    EXPECT_EQ(listed.id, 1);
    EXPECT_EQ(listed.recordTime, "2025-01-01");
    EXPECT_EQ(listed.bedNo, "12");
    EXPECT_EQ(listed.serialNo, 3);
    EXPECT_EQ(listed.content, "展开");

    auto admission = models::OraPatientAdmission::fromJson(j(R"({"id":1,"serialNo":1})"));
    admission.copyFrom(models::OraPatientAdmission::fromJson(
        j(R"({"id":2,"behavioral":"少动","serialNo":9,"recordTime":"x"})")));
    EXPECT_EQ(admission.behavioral, "少动");
    EXPECT_EQ(admission.serialNo, 1);
    EXPECT_FALSE(admission.recordTime.has_value());

    auto discharge = models::OraPatientDischarge::fromJson(j(R"({"id":1,"recordDoctor":"王"})"));
    discharge.copyFrom(models::OraPatientDischarge::fromJson(
        j(R"({"id":2,"process":"顺利","outshopStatus":"平稳","recordDoctor":"李"})")));
    EXPECT_EQ(discharge.process, "顺利");
    EXPECT_EQ(discharge.outshopStatus, "平稳");
    EXPECT_EQ(discharge.recordDoctor, "王");

    // The out-patient copy also takes the serial number and the doctor.
    auto outRecord = models::OraOutPatientRecord::fromJson(j(R"({"id":"A","visitDept":"心身"})"));
    outRecord.copyFrom(models::OraOutPatientRecord::fromJson(
        j(R"({"id":"B","serialNo":"S1","recordDoctor":"赵","visitDept":"老年"})")));
    EXPECT_EQ(outRecord.serialNo, "S1");
    EXPECT_EQ(outRecord.recordDoctor, "赵");
    EXPECT_EQ(outRecord.id, framework::Json("A"));
    EXPECT_EQ(outRecord.visitDept, "心身");
}

TEST(OraRecordTexts, OrderTypeNamesAndColours) {
    const struct {
        std::optional<QString> code;
        const char* name;
        QRgb color;
    } cases[] = {
        {"1", "药品", 0xFF2196F3}, {"2", "治疗", 0xFF4CAF50}, {"3", "护理", 0xFF3F51B5},
        {"4", "检查", 0xFFFF9800}, {"5", "超声", 0xFF9C27B0}, {std::nullopt, "其他", 0xFF000000},
        {"9", "9", 0xFF000000},    {"", "", 0xFF000000},
    };
    for (const auto& c : cases) {
        models::OraPatientOrder order;
        order.orderType = c.code;
        EXPECT_EQ(order.typeName(), QString::fromUtf8(c.name)) << c.name;
        EXPECT_EQ(order.typeColor().rgba(), c.color) << c.name;
    }
}

TEST(OraRecordTexts, TimelineKindsAndTimes) {
    models::OraPatientVisit visit;
    visit.inhospTime = "2025-11-20";
    models::OraPatientTest test;
    test.repTime = "2025-11-21";
    test.colTime = "2025-11-19";
    models::OraPatientExam exam;
    models::OraPatientDiagnosis diagnosis;
    diagnosis.diagnosisTime = "2025-11-22";
    models::OraPatientOrder order;
    order.recordTime = "2025-11-23";
    order.startTime = "2025-11-01";
    const struct {
        const models::OraTimelineRecord* record;
        const char* type;
        const char* time;
    } cases[] = {
        {&visit, "visit", "2025-11-20"},
        {&test, "test", "2025-11-21"},
        {&exam, "exam", ""},
        {&diagnosis, "diagnosis", "2025-11-22"},
        {&order, "order", "2025-11-23"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record->type(), c.type);
        EXPECT_EQ(c.record->time(), c.time);
    }
    EXPECT_EQ(models::OraPatientProcess().type(), "process");
    EXPECT_EQ(models::OraPatientDischarge().type(), "discharge");
    EXPECT_EQ(models::OraPatientAdmission().type(), "admission");
    EXPECT_EQ(models::OraOutPatientRecord().type(), "outRecord");
}

TEST(OraRecordTexts, CourseRecordTitle) {
    models::OraPatientProcess p;
    EXPECT_EQ(p.title(), "病程记录");
    p.chiefComplaint = "";
    p.preDiagnosis = "抑郁状态";
    EXPECT_EQ(p.title(), "抑郁状态");
    p.chiefComplaint = "失眠";
    EXPECT_EQ(p.title(), "失眠");
    p = {};
    p.inhospDiagnosis = "";
    EXPECT_EQ(p.title(), "病程记录");
}

TEST(OraRecordTexts, ProfileGetters) {
    const struct {
        std::optional<QString> bedNo;
        bool valid;
    } beds[] = {{std::nullopt, false}, {"", false},    {"A1b", true}, {"ABCDE", false},
                {"123456", true},      {"12.5", true}, {"ABCD", true}};
    for (const auto& c : beds) {
        models::OraPatientProfile p;
        p.bedNo = c.bedNo;
        EXPECT_EQ(p.bedNoValid(), c.valid) << c.bedNo.value_or("<absent>").toStdString();
    }

    framework::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    const struct {
        std::optional<QString> birth;
        int age;
    } ages[] = {{"1980-03-15", 46},
                {"1980-03-16", 45},
                {"1980-11-02 00:00:00", 45},
                {std::nullopt, 0},
                {"", 0}};
    for (const auto& c : ages) {
        models::OraPatientProfile p;
        p.birthDate = c.birth;
        EXPECT_EQ(p.age(), c.age) << c.birth.value_or("<absent>").toStdString();
        EXPECT_EQ(p.ageValid(), c.age > 0);
    }
    framework::Clock::setFixed(std::nullopt);

    models::OraPatientProfile p;
    EXPECT_EQ(p.visitTime(), "");
    p.firstVisitTime = "2024-01-03 08:30:00";
    EXPECT_EQ(p.visitTime(), "2024-01-03");
    p.lastVisitTime = "2025-11-20T09:15:00";
    EXPECT_EQ(p.visitTime(), "2025-11-20");
}

}  // namespace
