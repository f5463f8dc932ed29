#include "models/download/subject_download.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <QByteArray>
#include <string>

#include "framework/core/json/json_dom_document.h"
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

// The bundle's encoding, or the error that refused it.
template <class Decode>
std::string downloadOutcome(Decode decode) {
    try {
        return framework::json::dump(decode().toJson()).toStdString();
    } catch (const framework::JsonDecodeError& error) {
        return std::string("error ") + error.key() + ": " + error.what();
    }
}

TEST(SubjectDownloadTest, ReadsFromSimdjsonsTreeAsFromItsJson) {
    for (const char* text : {
             R"({"quizList": [], "summaryList": []})",
             R"({"summaryList": []})",
             R"({"quizList": [3], "summaryList": []})",
             R"({"quizList": [{"id": 1.9, "userId": 2, "scores": "{}", "results": null,
                 "status": 18446744073709551615}], "summaryList": []})",
             R"({"quizList": [{"id": 1, "userId": 2, "detail": 5}], "summaryList": []})",
             R"({"quizList": [], "summaryList": [{"userId": 1, "title": "睡眠\u0000b",
                 "summary": "x", "id": 1e300}]})",
             R"({"quizList": [], "summaryList": [], "heartList": [{"deviceId": 1,
                 "recordTime": 2, "onceHeartValue": 3, "onceHeartValue": 4}]})",
             R"({"quizList": [], "summaryList": [], "quizList": [{"id": 1}]})",
             R"({"quizList": [], "summaryList": [], "bloodPressureList": [{"deviceId": 1,
                 "recordTime": 2, "systolicBp": 120, "diastolicBp": 80, "bpm": 70, "flag": 0}]})",
             R"({"quizList": [], "summaryList": [], "bloodPressureList": [{"deviceId": 1,
                 "recordTime": 2, "systolicBp": null, "diastolicBp": 80, "systolicBP": 1,
                 "diastolicBP": 2, "bpm": 70, "flag": 0}]})",
             R"({"quizList": [], "summaryList": [], "bloodPressureList": [{"deviceId": 1,
                 "recordTime": 2, "systolicBP": 120, "diastolicBp": 80, "diastolicBP": 81,
                 "bpm": 70, "flag": 0}]})",
             R"({"quizList": [], "summaryList": [], "sleepList": [{"deviceId": 1,
                 "recordTime": 2, "arraySleepQuality": "1,2", "sleepUnitLength": 5,
                 "validData": 0.5, "update": true}], "stepList": [{"deviceId": 1,
                 "recordTime": 2, "totalStep": 3, "calories": 1, "distance": -0.0,
                 "arraySteps": ""}], "temperatureList": [{"deviceId": 1, "recordTime": 2,
                 "temperature": 36.55, "bodyTemperature": null}], "hrvList": [{"deviceId": 1,
                 "recordTime": 2, "hrv": 3, "vascularAging": 4, "stress": 5,
                 "highBloodPressure": 6, "lowBloodPressure": 7, "heartRate": 8}],
                 "bloodOxygenList": [{"deviceId": 7, "recordTime": 10, "bloodOxygen": 97.6}]})",
             R"({"quizList": [], "summaryList": [], "sleepList": "none"})",
             R"({"quizList": [], "summaryList": [], "update": [], "hrvList": [{}]})",
             "[]",
         }) {
        SCOPED_TRACE(text);
        const QByteArray bytes(text);
        const auto document = framework::json::DomDocument::parse(bytes);
        ASSERT_TRUE(document);
        const Json parsed = framework::json::parse(bytes);
        EXPECT_EQ(
            downloadOutcome([&] { return models::SubjectDownloadVO::fromDom(document->root()); }),
            downloadOutcome([&] { return models::SubjectDownloadVO::fromJson(parsed); }));
    }
}

TEST(SubjectDownloadTest, TheRequestAlwaysSendsSimpleAsNull) {
    EXPECT_EQ(framework::json::dump(models::SubjectDownloadRequest{5, 1, 2}.toJson()),
              R"({"subjectId":5,"startTime":1,"endTime":2,"simple":null})");
}

}  // namespace
