#pragma once

#include <QList>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "models/devices/dwd_device_records.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace models {

// What a subject data download asks for; "simple" is always sent as null.
struct SubjectDownloadRequest {
    qint64 subjectId = 0;
    qint64 startTime = 0;  // epoch ms
    qint64 endTime = 0;    // epoch ms

    framework::Json toJson() const;  // {subjectId, startTime, endTime, simple}
};

// A subject's raw data of a time range: results, summaries and seven wearable lists, each absent
// when the server sends none. fromJson is a pure function (callers may run it on a worker); it
// throws JsonTypeError when "quizList" or "summaryList" is not a list or an element is rejected.
// fromDom reads a value of simdjson's tree by the same rules. toJson writes all nine keys, an
// absent list as null.
struct SubjectDownloadVO {
    QList<UserQuiz> quizList;
    QList<UserSummary> summaryList;
    std::optional<QList<DwdDeviceStaticHeartData>> heartList;
    std::optional<QList<DwdDeviceSpo2Data>> bloodOxygenList;
    std::optional<QList<DwdDeviceHrvData>> hrvList;
    std::optional<QList<DwdDeviceSleepData>> sleepList;
    std::optional<QList<DwdDeviceDetailStepData>> stepList;
    std::optional<QList<DwdDeviceTemperatureData>> temperatureList;
    std::optional<QList<DwdDeviceBloodPressureData>> bloodPressureList;

    static SubjectDownloadVO fromJson(const framework::Json& j);
    static SubjectDownloadVO fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const SubjectDownloadVO&) const = default;
};

}  // namespace models
