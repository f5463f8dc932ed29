#include "agent_benches/scholar/sync/scholar_data_type.h"

#include <gtest/gtest.h>

#include "models/download/subject_download.h"

namespace agent_benches {
namespace {

models::SubjectDownloadVO fullBundle() {
    models::SubjectDownloadVO b;
    models::UserQuiz quiz;
    quiz.id = 11;
    quiz.title = "PHQ-9";
    quiz.createTime = 1000;
    quiz.dateTime = 900;
    quiz.recordTime = "2026-01-01 08:00";
    quiz.scores = "{\"1\":2}";
    quiz.detail = "d";
    b.quizList = {quiz};
    models::UserSummary summary;
    summary.id = 12;
    summary.title = "总结";
    b.summaryList = {summary};
    b.heartList = QList<models::DwdDeviceStaticHeartData>{{3, 1000, 72}};
    models::DwdDeviceSleepData sleep;
    sleep.deviceId = 3;
    sleep.recordTime = 1000;
    sleep.validData = 0.5;
    b.sleepList = QList<models::DwdDeviceSleepData>{sleep};
    b.bloodOxygenList = QList<models::DwdDeviceSpo2Data>{{3, 1000, 98}};
    models::DwdDeviceHrvData hrv;
    hrv.deviceId = 3;
    hrv.recordTime = 1000;
    hrv.hrv = 40;
    b.hrvList = QList<models::DwdDeviceHrvData>{hrv};
    models::DwdDeviceDetailStepData step;
    step.deviceId = 3;
    step.recordTime = 1000;
    step.totalStep = 5000;
    step.calories = 1e21;
    step.distance = 1e-7;
    step.arraySteps = "1,2";
    b.stepList = QList<models::DwdDeviceDetailStepData>{step};
    models::DwdDeviceTemperatureData temperature;
    temperature.deviceId = 3;
    temperature.recordTime = 1000;
    temperature.temperature = 36;
    temperature.bodyTemperature = 36.55;
    b.temperatureList = QList<models::DwdDeviceTemperatureData>{temperature};
    models::DwdDeviceBloodPressureData pressure;
    pressure.deviceId = 3;
    pressure.recordTime = 1000;
    pressure.systolicBP = 120;
    pressure.diastolicBP = 80;
    pressure.bpm = 72;
    b.bloodPressureList = QList<models::DwdDeviceBloodPressureData>{pressure};
    return b;
}

TEST(ScholarDataType, NineTypesInProcessingOrderWithTheirKeysAsFirstCells) {
    QStringList names;
    for (const ScholarDataType& type : ScholarDataType::all()) names.append(type.name());
    EXPECT_EQ(names, QStringList({"quiz", "summary", "heart", "sleep", "spo2", "hrv", "step",
                                  "temperature", "bloodPressure"}));
    const models::SubjectDownloadVO bundle = fullBundle();
    for (const ScholarDataType& type : ScholarDataType::all()) {
        const ScholarTypeRows rows = type.extract(bundle);
        ASSERT_EQ(rows.size(), 1) << type.name().toStdString();
        EXPECT_EQ(rows.rows()[0].size(), type.columns().size()) << type.name().toStdString();
        EXPECT_EQ(rows.rows()[0][0], rows.keys[0]) << type.name().toStdString();
        EXPECT_EQ(type.named(), type.name() == "quiz" || type.name() == "summary");
    }
}

TEST(ScholarDataType, CellsAndKeysKeepTheirTextForms) {
    models::SubjectDownloadVO bundle = fullBundle();
    const ScholarTypeRows quiz = ScholarDataType::quiz().extract(bundle);
    EXPECT_EQ(quiz.rows()[0], QStringList({"11", "PHQ-9", "1000", "900", "2026-01-01 08:00",
                                           "{\"1\":2}", "", "d", "-1", "-1", "-1", "-1"}));
    EXPECT_EQ(ScholarDataType::bloodPressure().extract(bundle).keys[0], "d3:t1000:v120:80:72");
    const ScholarTypeRows temperature = ScholarDataType::temperature().extract(bundle);
    EXPECT_EQ(temperature.keys[0], "d3:t1000:v36.0");
    EXPECT_EQ(temperature.rows()[0].mid(3), QStringList({"36.0", "36.55", "0.0"}));
    const ScholarTypeRows sleep = ScholarDataType::sleep().extract(bundle);
    EXPECT_EQ(sleep.keys[0], "d3:t1000:v");
    EXPECT_EQ(sleep.rows()[0].mid(3), QStringList({"", "", "", "", "", "", "", "", "0.5"}));
    EXPECT_EQ(ScholarDataType::step().extract(bundle).rows()[0].mid(4),
              QStringList({"1e+21", "1e-7", "1,2"}));

    bundle.heartList.reset();
    const ScholarTypeRows heart = ScholarDataType::heart().extract(bundle);
    EXPECT_TRUE(heart.isEmpty());
    EXPECT_TRUE(heart.keys.isEmpty());
    EXPECT_EQ(heart.columns,
              QStringList({"record_key", "device_id", "record_time", "heart_value"}));
}

}  // namespace
}  // namespace agent_benches
