#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/agent/decode_rows.h"
#include "models/agent/tms/tms_operations.h"
#include "models/agent/tms/tms_solutions.h"
#include "models/agent/treatment/drug_prescriptions.h"
#include "models/agent/treatment/physical_therapies.h"
#include "models/agent/treatment/psychotherapies.h"
#include "models/agent/treatment/treatment_plan.h"

namespace {

using models_testing::written;
namespace m = models;

TEST(TreatmentOutputs, ReadAndWriteTheirTables) {
    models_testing::expectRows({
        {"drugs without prescriptions", written<m::DrugPrescriptions>, "{}",
         R"({"prescriptions":[]})"},
        {"drugs with null prescriptions", written<m::DrugPrescriptions>,
         R"({"prescriptions":null})", R"({"prescriptions":[]})"},
        {"a prescription with null side effects", written<m::DrugPrescriptions>,
         R"({"prescriptions":[{"name":"n","sideEffects":null,"references":["r"]}]})",
         R"({"prescriptions":[{"name":"n","dosage":null,"frequency":null,"duration":null,)"
         R"("route":null,"instructions":null,"sideEffects":[],"notes":null,"references":["r"]}]})"},
        {"a prescription without name", written<m::DrugPrescriptions>,
         R"({"prescriptions":[{"dosage":"1"}]})", "TypeError:name"},
        {"a prescription that is no object", written<m::DrugPrescriptions>,
         R"({"prescriptions":["n"]})", "TypeError:DrugPrescription"},
        {"psychotherapy", written<m::Psychotherapies>, R"({"psychotherapies":[{"name":"CBT"}]})",
         R"({"psychotherapies":[{"name":"CBT","description":null,"duration":null,)"
         R"("frequency":null,"notes":null,"references":[]}]})"},
        {"physical therapy", written<m::PhysicalTherapies>,
         R"({"therapies":[{"name":"n","params":"p"}]})",
         R"({"therapies":[{"name":"n","params":"p","frequency":null,"duration":null,)"
         R"("instructions":null,"description":null,"notes":null,"references":[]}]})"},
        {"a phase with only its name", written<m::TreatmentPlan>, R"({"phases":[{"phase":"p"}]})",
         R"({"phases":[{"phase":"p","description":null,"duration":null,"notes":null,)"
         R"("references":[]}]})"},
        {"a TMS solution", written<m::TmsSolutions>,
         R"({"solutions":[{"treatmentGoal":"g","energy":"80%"}]})",
         R"({"solutions":[{"treatmentGoal":"g","target":null,"energy":"80%","frequency":null,)"
         R"("pulseDuration":null,"pulseInterval":null,"pulsesPerTreatment":null,)"
         R"("contraindications":null,"references":[],"schemeDescription":null,)"
         R"("courseDescription":null,"scopeDescription":null,"operatingInstructions":null,)"
         R"("treatmentPlan":null,"courseSettings":null,"treatmentTime":null}]})"},
        {"a TMS energy as a number", written<m::TmsSolutions>,
         R"({"solutions":[{"treatmentGoal":"g","energy":80}]})", "TypeError:energy"},
        {"a TMS operation", written<m::TmsOperations>,
         R"({"operations":[{"name":"n","steps":["a","b"]}]})",
         R"({"operations":[{"name":"n","description":null,"steps":["a","b"],"precautions":null}]})"},
        {"a TMS step that is a number", written<m::TmsOperations>,
         R"({"operations":[{"name":"n","steps":[1]}]})", "TypeError:steps"},
    });
}

template <class T, class Item>
T withItems(QList<Item> T::*list, int n) {
    T record;
    (record.*list).resize(n);
    return record;
}

TEST(TreatmentOutputs, CardWidthsFollowTheirMinimums) {
    using m::DrugPrescriptions, m::Psychotherapies, m::TmsOperations, m::TmsSolutions;
    const auto drugs = [](int n) { return withItems(&DrugPrescriptions::prescriptions, n); };
    const auto therapies = [](int n) { return withItems(&Psychotherapies::psychotherapies, n); };
    const auto solutions = [](int n) { return withItems(&TmsSolutions::solutions, n); };
    const auto operations = [](int n) { return withItems(&TmsOperations::operations, n); };
    EXPECT_DOUBLE_EQ(drugs(0).calculateWidth(800), 690);
    EXPECT_FALSE(drugs(0).isNotEmpty());
    EXPECT_DOUBLE_EQ(drugs(3).calculateWidth(800), 345);
    EXPECT_DOUBLE_EQ(drugs(3).calculateWidth(500), 300);
    EXPECT_DOUBLE_EQ(drugs(1).calculateWidth(50), -60);
    EXPECT_DOUBLE_EQ(solutions(3).calculateWidth(500), 250);
    EXPECT_DOUBLE_EQ(solutions(3).calculateWidth(200), 150);
    EXPECT_DOUBLE_EQ(solutions(1).calculateWidth(500), -1);
    EXPECT_TRUE(solutions(1).onlyOne());
    EXPECT_DOUBLE_EQ(solutions(0).calculateWidth(500), -1);
    EXPECT_FALSE(solutions(0).onlyOne());
    EXPECT_DOUBLE_EQ(operations(2).calculateWidth(400), 290);
    EXPECT_DOUBLE_EQ(operations(1).calculateWidth(400), -1);
    EXPECT_DOUBLE_EQ(therapies(4).calculateWidth(1000), 400);
    EXPECT_DOUBLE_EQ(therapies(1).calculateWidth(1000), 890);
    EXPECT_DOUBLE_EQ(withItems(&m::PhysicalTherapies::therapies, 2).calculateWidth(1000), 890);
    EXPECT_DOUBLE_EQ(withItems(&m::TreatmentPlan::phases, 3).calculateWidth(700), 400);
    EXPECT_TRUE(std::isnan(drugs(2).calculateWidth(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
