#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "models/hospital/hospital_fixtures.h"
#include "models/hospital/torvanel/ora_dept.h"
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

using framework::Json;
using models_test::j;

using OraRoundTrip = std::function<Json(const Json&)>;

template <class R>
OraRoundTrip oraRoundTrip() {
    return [](const Json& in) { return R::fromJson(in).toJson(); };
}

const struct {
    const char* name;
    OraRoundTrip codec;
} kOraRecords[] = {
    {"OraPatientProfile", oraRoundTrip<models::OraPatientProfile>()},
    {"OraPatientVisit", oraRoundTrip<models::OraPatientVisit>()},
    {"OraPatientAdmission", oraRoundTrip<models::OraPatientAdmission>()},
    {"OraPatientProcess", oraRoundTrip<models::OraPatientProcess>()},
    {"OraPatientDischarge", oraRoundTrip<models::OraPatientDischarge>()},
    {"OraOutPatientRecord", oraRoundTrip<models::OraOutPatientRecord>()},
    {"OraPatientOrder", oraRoundTrip<models::OraPatientOrder>()},
    {"OraPatientExam", oraRoundTrip<models::OraPatientExam>()},
    {"OraPatientTest", oraRoundTrip<models::OraPatientTest>()},
    {"OraPatientDiagnosis", oraRoundTrip<models::OraPatientDiagnosis>()},
    {"OraDept", oraRoundTrip<models::OraDept>()},
};

// The fixtures carry every key in table order, so an encode must give back exactly the input:
// same keys, same order, same values (ids as strings and numbers, bmi 21.5 and 23, nulls).
TEST(OraRecords, FixturesEncodeBackToTheSameKeysInOrder) {
    const Json fixtures = models_test::hospitalFixture("ora_records.json");
    ASSERT_TRUE(fixtures.is_object());
    for (const auto& record : kOraRecords) {
        ASSERT_TRUE(fixtures.contains(record.name)) << record.name;
        for (const Json& in : fixtures[record.name]) {
            EXPECT_EQ(framework::json::dump(record.codec(in)), framework::json::dump(in))
                << record.name;
        }
    }
}

TEST(OraRecords, AbsentKeysEncodeAsNullAndOutsideFieldsStayOut) {
    const Json process = models::OraPatientProcess::fromJson(j(R"({"id":1})")).toJson();
    EXPECT_EQ(process.size(), 26u);
    EXPECT_FALSE(process.contains("content"));
    EXPECT_TRUE(process["recordTime"].is_null());
    const models::OraPatientTest test = models::OraPatientTest::fromJson(j("{}"));
    EXPECT_EQ(test.testDetail, "");
    const Json encoded = test.toJson();
    EXPECT_EQ(encoded.size(), 14u);
    EXPECT_FALSE(encoded.contains("testDetail"));
    EXPECT_TRUE(encoded["id"].is_null());
}

TEST(OraRecords, RefusesMissingRequiredKeysAndMistypedValues) {
    const struct {
        const char* what;
        std::function<void()> decode;
    } cases[] = {
        {"profile without patIdNo",
         [] { models::OraPatientProfile::fromJson(j(R"({"patientName":"李明"})")); }},
        {"profile without patientName",
         [] { models::OraPatientProfile::fromJson(j(R"({"patIdNo":"P1"})")); }},
        {"profile with a text bmi",
         [] {
             models::OraPatientProfile::fromJson(
                 j(R"({"patIdNo":"P1","patientName":"李明","bmi":"21"})"));
         }},
        {"admission without id", [] { models::OraPatientAdmission::fromJson(j("{}")); }},
        {"course record with id null",
         [] { models::OraPatientProcess::fromJson(j(R"({"id":null})")); }},
        {"discharge without id", [] { models::OraPatientDischarge::fromJson(j("{}")); }},
        {"visit whose serialNo is a number",
         [] { models::OraPatientVisit::fromJson(j(R"({"serialNo":7})")); }},
        {"out-patient record whose serialNo is a number",
         [] { models::OraOutPatientRecord::fromJson(j(R"({"serialNo":7})")); }},
        {"exam whose serialNo is a text",
         [] { models::OraPatientExam::fromJson(j(R"({"serialNo":"7"})")); }},
        {"visit whose profile is no object",
         [] { models::OraPatientVisit::fromJson(j(R"({"profile":"P1"})")); }},
        {"visit whose profile lacks its patient name",
         [] { models::OraPatientVisit::fromJson(j(R"({"profile":{"patIdNo":"P1"}})")); }},
        {"order whose orderType is a number",
         [] { models::OraPatientOrder::fromJson(j(R"({"orderType":1})")); }},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.decode(), framework::JsonTypeError) << c.what;
    }
}

TEST(OraRecords, ReadsNumbersAndIdsByTheirKinds) {
    const models::OraPatientExam noId = models::OraPatientExam::fromJson(j(R"({"id":null})"));
    EXPECT_EQ(noId.id, -1);
    EXPECT_EQ(models::OraPatientExam::fromJson(j("{}")).id, -1);

    const models::OraPatientAdmission a =
        models::OraPatientAdmission::fromJson(j(R"({"id":12.9,"inhospNo":-3.5})"));
    EXPECT_EQ(a.id, 12);
    EXPECT_EQ(a.inhospNo, -3);

    const models::OraPatientOrder text = models::OraPatientOrder::fromJson(j(R"({"id":"7"})"));
    EXPECT_TRUE(text.id.is_string());
    EXPECT_EQ(text.toJson()["id"], Json("7"));
    const models::OraPatientOrder number = models::OraPatientOrder::fromJson(j(R"({"id":7})"));
    EXPECT_EQ(number.toJson()["id"], Json(7));

    const auto profile = models::OraPatientProfile::fromJson(
        j(R"({"patIdNo":"P1","patientName":"李明","bmi":21.5})"));
    EXPECT_EQ(framework::json::dump(profile.toJson()["bmi"]), "21.5");
}

TEST(OraRecords, ConditionAtDischargeTravelsAsOutshopStatus) {
    const auto wrongKey =
        models::OraPatientDischarge::fromJson(j(R"({"id":1,"outhospStatus":"平稳"})"));
    EXPECT_FALSE(wrongKey.outshopStatus.has_value());
    const auto right =
        models::OraPatientDischarge::fromJson(j(R"({"id":1,"outshopStatus":"平稳"})"));
    EXPECT_EQ(right.toJson()["outshopStatus"], Json("平稳"));
}

TEST(OraRecords, VisitOwnsItsNestedProfile) {
    const Json fixtures = models_test::hospitalFixture("ora_records.json");
    const auto withProfile = models::OraPatientVisit::fromJson(fixtures["OraPatientVisit"][0]);
    ASSERT_TRUE(withProfile.profile.has_value());
    EXPECT_EQ(withProfile.profile->patientName, "陈静");
    const auto without = models::OraPatientVisit::fromJson(fixtures["OraPatientVisit"][1]);
    EXPECT_FALSE(without.profile.has_value());
    EXPECT_TRUE(without.toJson()["profile"].is_null());
}

}  // namespace
