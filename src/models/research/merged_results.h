#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"
#include "framework/models/user/user_task.h"
#include "models/devices/dwd_device_records.h"
#include "models/nodes/quiz_question_data.h"
#include "models/nodes/quiz_settle_item_data.h"
#include "models/report/stat_recognize_simple.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace models {

// The rows of a combined result list; each points at a copy of one member record.
using UserDataList = QList<std::shared_ptr<const framework::UserData>>;

// A subject's tasks, questionnaire results and AI summaries of a period. `list` combines the
// results and summaries (a summary repeating a text already seen on the same "MM-dd" day is
// dropped) oldest first and caches a non-empty result until `clean`; the cache does not follow
// later changes of the member lists.
class UserTaskMergeData {
public:
    UserTaskMergeData() = default;
    UserTaskMergeData(QList<framework::UserTask> userTaskList, QList<UserQuiz> userQuizList,
                      QList<UserSummary> userSummaryList,
                      QMap<qint64, QList<QuizQuestionData>> questionMaps,
                      QMap<qint64, QList<QuizSettleItemData>> dimMaps);

    // Map keys must be decimal integers; throws JsonTypeError otherwise.
    static UserTaskMergeData fromJson(const framework::Json& j);
    framework::Json toJson() const;

    const UserDataList& list() const;
    void clean();
    bool isEmpty() const { return userQuizList.isEmpty() && userSummaryList.isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }
    // Of the summaries of `jsonId`, the one with the most category items; on a tie the one
    // nearest the end of the list.
    std::optional<UserSummary> queryMaxSummary(qint64 jsonId) const;

    QList<framework::UserTask> userTaskList;
    QList<UserQuiz> userQuizList;
    QList<UserSummary> userSummaryList;
    QMap<qint64, QList<QuizQuestionData>> questionMaps;
    QMap<qint64, QList<QuizSettleItemData>> dimMaps;  // carried as received

private:
    mutable UserDataList cache_;
};

// A subject's results, summaries and keyword recognitions of one day.
struct UserDetailMerge {
    QList<UserQuiz> userQuizList;
    QList<UserSummary> userSummaryList;
    QList<StatRecognizeSimple> statRecognizeList;

    static UserDetailMerge fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // All three lists, oldest first; built anew on every call.
    UserDataList list() const;
    bool isEmpty() const {
        return userQuizList.isEmpty() && userSummaryList.isEmpty() && statRecognizeList.isEmpty();
    }
    bool isNotEmpty() const { return !isEmpty(); }
    bool operator==(const UserDetailMerge&) const = default;
};

struct UserMergeStatItem {
    QString label;
    QString value;  // empty for a header
    bool isHeader = false;
    bool operator==(const UserMergeStatItem&) const = default;
};

// Display figures of a period's wearable data; "--" where nothing was measured.
struct UserMergeStat {
    UserMergeStat();

    qint64 startTime = 0;  // the construction time until a record is earlier
    qint64 endTime = -1;
    QString avgHeartRate = QStringLiteral("--");
    QString minHeartRate = QStringLiteral("--");
    QString maxHeartRate = QStringLiteral("--");
    QString minSpo2 = QStringLiteral("--");
    QString maxSpo2 = QStringLiteral("--");
    QString avgSteps = QStringLiteral("--");
    QString maxSteps = QStringLiteral("--");
    QString avgSleep = QStringLiteral("--");
    QString avgDeepSleep = QStringLiteral("--");
    QString avgLightSleep = QStringLiteral("--");
    QString avgRemSleep = QStringLiteral("--");
    bool isEmpty = false;
    QList<UserMergeStatItem> statList;

    static UserMergeStat generateStatList(const DeviceMergeDetailData& data);
    QString startTimeString() const;  // "yyyy-MM-dd", "/" below 1
    QString endTimeString() const;
    // Empty when isEmpty; else the range line and one "label：value" line per figure.
    QString toString() const;
};

// One time slot of merged wearable data; written only.
struct UserMergeTableRow {
    qint64 userId = 0;
    QString datetime;  // "yyyy-MM-dd HH:mm", "/" below 1
    qint64 recordTime = 0;
    std::optional<DwdDeviceHrvData> hrvData;
    std::optional<DwdDeviceStaticHeartData> staticHeartData;
    std::optional<DwdDeviceSpo2Data> spo2data;
    std::optional<DwdDeviceSleepData> sleepData;
    std::optional<DwdDeviceSleepDataItem> sleepQualityData;
    std::optional<DwdDeviceDetailStepData> detailStepData;
    std::optional<DwdDeviceBloodPressureData> bloodPressureData;
    std::optional<DwdDeviceTemperatureData> temperatureData;

    framework::Json toJson() const;
};

}  // namespace models
