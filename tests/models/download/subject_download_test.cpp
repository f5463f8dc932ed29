#include "models/download/subject_download.h"

#include <gtest/gtest.h>

#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_test::j;

TEST(SubjectDownloadTest, AbsentWearableListsStayAbsentAndAnEmptyOneStaysEmpty) {
    const models::SubjectDownloadVO bare =
        models::SubjectDownloadVO::fromJson(j(R"({"quizList": [], "summaryList": []})"));
    EXPECT_FALSE(bare.heartList);
    EXPECT_FALSE(bare.bloodPressureList);
    EXPECT_EQ(framework::json::dump(bare.toJson()),
              R"({"quizList":[],"summaryList":[],"heartList":null,"bloodOxygenList":null,)"
              R"("hrvList":null,"sleepList":null,"stepList":null,"temperatureList":null,)"
              R"("bloodPressureList":null})");

    const models::SubjectDownloadVO some = models::SubjectDownloadVO::fromJson(
        j(R"({"quizList": [{"id": 1, "userId": 2}], "summaryList": [], "heartList": [],
              "bloodOxygenList": [{"deviceId": 7, "recordTime": 10, "bloodOxygen": 97.6}]})"));
    ASSERT_TRUE(some.heartList);
    EXPECT_TRUE(some.heartList->isEmpty());
    ASSERT_EQ(some.bloodOxygenList->size(), 1);
    EXPECT_EQ(some.bloodOxygenList->first().bloodOxygen, 97);
    EXPECT_EQ(models::SubjectDownloadVO::fromJson(some.toJson()), some);
}

TEST(SubjectDownloadTest, RequiredListsAndRejectedElementsFailTheWholeBundle) {
    for (const char* text : {
             R"({"summaryList": []})",
             R"({"quizList": {}, "summaryList": []})",
             R"({"quizList": [], "summaryList": null})",
             R"({"quizList": [3], "summaryList": []})",
             R"({"quizList": [], "summaryList": [], "heartList": [{"deviceId": 1}]})",
             R"({"quizList": [], "summaryList": [], "sleepList": "none"})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(models::SubjectDownloadVO::fromJson(j(text)), framework::JsonTypeError);
    }
}

TEST(SubjectDownloadTest, TheRequestAlwaysSendsSimpleAsNull) {
    EXPECT_EQ(framework::json::dump(models::SubjectDownloadRequest{5, 1, 2}.toJson()),
              R"({"subjectId":5,"startTime":1,"endTime":2,"simple":null})");
}

}  // namespace
