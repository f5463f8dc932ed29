#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "models/hospital/ads_patient_detail.h"
#include "models/hospital/ads_patient_info.h"
#include "models/hospital/hospital_fixtures.h"
#include "models/hospital/ods_patient_admission.h"
#include "models/hospital/ods_patient_advice.h"
#include "models/hospital/ods_patient_diagnosis.h"
#include "models/hospital/ods_patient_discharge.h"
#include "models/hospital/ods_patient_record.h"
#include "models/json_literal.h"
#include "support/local_time_zone.h"

namespace {

using framework::Json;
using models_test::j;

template <class R>
std::function<Json(const Json&)> odsRoundTrip() {
    return [](const Json& in) { return R::fromJson(in).toJson(); };
}

TEST(OdsRecords, FixturesEncodeBackToTheSameKeysInOrder) {
    const Json fixtures = models_test::hospitalFixture("ods_records.json");
    ASSERT_TRUE(fixtures.is_object());
    const struct {
        const char* name;
        std::function<Json(const Json&)> codec;
    } records[] = {
        {"OdsPatientDiagnosis", odsRoundTrip<models::OdsPatientDiagnosis>()},
        {"OdsPatientAdmission", odsRoundTrip<models::OdsPatientAdmission>()},
        {"OdsPatientDischarge", odsRoundTrip<models::OdsPatientDischarge>()},
        {"OdsPatientRecord", odsRoundTrip<models::OdsPatientRecord>()},
        {"OdsPatientAdvice", odsRoundTrip<models::OdsPatientAdvice>()},
        {"AdsPatientInfo", odsRoundTrip<models::AdsPatientInfo>()},
        {"AdsPatientDetail", odsRoundTrip<models::AdsPatientDetail>()},
    };
    for (const auto& record : records) {
        ASSERT_TRUE(fixtures.contains(record.name)) << record.name;
        for (const Json& in : fixtures[record.name]) {
            EXPECT_EQ(framework::json::dump(record.codec(in)), framework::json::dump(in))
                << record.name;
        }
    }
}

TEST(OdsRecords, RefusesIncompleteDetailsAndMistypedValues) {
    const Json fixtures = models_test::hospitalFixture("ods_records.json");
    EXPECT_THROW(models::AdsPatientDetail::fromJson(fixtures["AdsPatientDetailWithoutAdvices"]),
                 framework::JsonTypeError);
    for (const char* key : {"info", "diagnoses", "records", "admissions", "discharges"}) {
        Json detail = fixtures["AdsPatientDetail"][0];
        detail.erase(key);
        EXPECT_THROW(models::AdsPatientDetail::fromJson(detail), framework::JsonTypeError) << key;
    }
    const char* broken[] = {
        R"({"empi":"E","age":1})",                         // no id
        R"({"id":1,"age":1})",                             // no empi
        R"({"id":1,"empi":"E"})",                          // no age
        R"({"id":1,"empi":"E","age":1,"dept":3})",         // a number for a text
        R"({"id":1,"empi":"E","age":1,"scoringTask":1})",  // a number for a flag
        R"({"id":1,"empi":"E","age":1,"diagnoses":{}})",   // an object for a list
        R"({"id":1,"empi":"E","age":1,"recordTime":"2025-01-01"})",
    };
    for (const char* text : broken) {
        EXPECT_THROW(models::OdsPatientAdmission::fromJson(j(text)), framework::JsonTypeError)
            << text;
    }
}

TEST(OdsRecords, AdmissionListsAreAbsentUnlessSent) {
    const auto decoded =
        models::OdsPatientAdmission::fromJson(j(R"({"id":1.7,"empi":"E","age":3})"));
    EXPECT_EQ(decoded.id, 1);
    EXPECT_FALSE(decoded.diagnoses.has_value());
    EXPECT_FALSE(decoded.taskBoards.has_value());
    const auto empty =
        models::OdsPatientAdmission::fromJson(j(R"({"id":1,"empi":"E","age":3,"diagnoses":[]})"));
    ASSERT_TRUE(empty.diagnoses.has_value());
    EXPECT_TRUE(empty.diagnoses->isEmpty());
    const models::OdsPatientAdmission built;
    ASSERT_TRUE(built.diagnoses.has_value());
    ASSERT_TRUE(built.taskBoards.has_value());
    EXPECT_FALSE(built.diagnosesExpanded);
    EXPECT_FALSE(built.toJson().contains("diagnosesExpanded"));
}

TEST(OdsRecords, AdmissionPropsAndInlineText) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    models::OdsPatientAdmission a;
    EXPECT_EQ(a.formatText(), "");
    EXPECT_TRUE(a.props().isEmpty());

    a.recordTime = 1732068000000;  // 2024-11-20 10:00 in UTC+8
    EXPECT_EQ(a.formatText(), "#### 记录时间：2024-11-20 10:00");
    a.dept = "精神一科";
    a.diagnosis = "";
    a.actOfWill = "少动";
    a.exaPhysical = "正常";
    EXPECT_EQ(a.formatText(),
              "#### 科室：精神一科\n#### 诊断：\n#### 体格检查：正常\n#### 意志行为：少动\n"
              "#### 记录时间：2024-11-20 10:00");
    const QList<framework::RecordPropInfo> props = a.props();
    ASSERT_EQ(props.size(), 3);
    EXPECT_EQ(props[0].prop, "diagnosis");
    EXPECT_EQ(props[0].content, "");
    EXPECT_EQ(props[1].prop, "behavioral");  // mental status before the examinations
    EXPECT_EQ(props[1].content, "少动");
    EXPECT_EQ(props[2].prop, "exaPhysical");
}

TEST(OdsRecords, DischargeTextEndsWithALineFeedAfterItsTime) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    models::OdsPatientDischarge d;
    d.process = "顺利";
    d.efficacy = "好转";
    d.dept = "精神一科";
    EXPECT_EQ(d.formatText(), "");
    d.recordTime = 1733018400000;  // 2024-12-01 10:00 in UTC+8
    EXPECT_EQ(d.formatText(), "#### 记录时间：2024-12-01 10:00\n");
    d.discStatus = "平稳";
    EXPECT_EQ(d.formatText(), "#### 出院情况：平稳\n#### 记录时间：2024-12-01 10:00\n");
    EXPECT_EQ(models::OdsPatientDischarge().recordTimeStr(), "/");
}

TEST(OdsRecords, TimesColoursAndTheSummaryTime) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    models::OdsPatientAdvice advice;
    advice.startTime = 1732068000000;
    EXPECT_EQ(advice.startTimeStr(), "2024-11-20 10:00");
    EXPECT_EQ(advice.endTimeStr(), "/");

    const struct {
        std::optional<QString> type;
        QRgb color;
    } colours[] = {{"出院诊断", 0xFF4CAF50},
                   {"入院诊断", 0xFF9C27B0},
                   {"入院诊断/出院诊断", 0xFF9C27B0},
                   {"门诊诊断", 0xFF9E9E9E},
                   {std::nullopt, 0xFF9E9E9E}};
    for (const auto& c : colours) {
        models::OdsPatientDiagnosis d;
        d.type = c.type;
        EXPECT_EQ(d.nameColor().rgba(), c.color) << c.type.value_or("<absent>").toStdString();
    }
    models::OdsPatientDiagnosis d;
    EXPECT_EQ(d.datetimeStr(), "");
    d.datetime = 1732035600000;  // 2024-11-20 01:00 in UTC+8, still the 19th in UTC
    EXPECT_EQ(d.datetimeStr(), "2024-11-20");

    models::AdsPatientInfo info;
    info.earliestTime = 1727849007000;
    EXPECT_EQ(info.earliestTimeStr(), "/");
    info.recentTime = 1733018400000;
    EXPECT_EQ(info.earliestTimeStr(), "2024-12-01 10:00");
    info.recentTime = 0;
    EXPECT_EQ(info.earliestTimeStr(), "1970-01-01 08:00");
}

}  // namespace
