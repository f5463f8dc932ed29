#include "models/research/merged_results.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "framework/core/clock.h"
#include "framework/core/json/format_error.h"
#include "framework/utils/date_utils.h"
#include "models/local_minutes.h"

namespace models {

namespace json = framework::json;
using framework::Json;
using framework::UserTask;

namespace {

template <class T>
QList<T> recordList(const Json& j, std::string_view key) {
    return json::requireList<T>(j, key, [](const Json& e) { return T::fromJson(e); });
}

template <class T>
Json writeList(const QList<T>& list) {
    Json out = Json::array();
    for (const T& e : list) out.push_back(e.toJson());
    return out;
}

// An object whose keys are decimal integers and whose values are lists of records.
template <class T>
QMap<qint64, QList<T>> integerKeyedLists(const Json& j, std::string_view key) {
    const Json& obj = json::requireObject(j, key);
    QMap<qint64, QList<T>> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        const qint64 id = QString::fromStdString(it.key()).toLongLong(&ok);
        if (!ok) {
            throw framework::JsonTypeError(std::string(key),
                                           "expected a decimal integer key, found " + it.key());
        }
        out.insert(id,
                   json::toList<T>(it.value(), key, [](const Json& e) { return T::fromJson(e); }));
    }
    return out;
}

template <class T>
Json writeKeyedLists(const QMap<qint64, QList<T>>& map) {
    Json out = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        out[QString::number(it.key()).toStdString()] = writeList(it.value());
    }
    return out;
}

template <class T>
void appendAll(UserDataList& out, const QList<T>& list) {
    for (const T& e : list) out.append(std::make_shared<const T>(e));
}

void sortByCreateTime(UserDataList& list) {
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a->createTime < b->createTime; });
}

// The mean with no decimals, a half going up.
QString meanText(qint64 sum, qint64 count) {
    return QString::number(qint64(std::floor(double(sum) / double(count) + 0.5)));
}

}  // namespace

UserTaskMergeData::UserTaskMergeData(QList<UserTask> userTaskList_, QList<UserQuiz> userQuizList_,
                                     QList<UserSummary> userSummaryList_,
                                     QMap<qint64, QList<QuizQuestionData>> questionMaps_,
                                     QMap<qint64, QList<QuizSettleItemData>> dimMaps_)
    : userTaskList(std::move(userTaskList_)),
      userQuizList(std::move(userQuizList_)),
      userSummaryList(std::move(userSummaryList_)),
      questionMaps(std::move(questionMaps_)),
      dimMaps(std::move(dimMaps_)) {}

UserTaskMergeData UserTaskMergeData::fromJson(const Json& j) {
    return UserTaskMergeData(recordList<UserTask>(j, "userTaskList"),
                             recordList<UserQuiz>(j, "userQuizList"),
                             recordList<UserSummary>(j, "userSummaryList"),
                             integerKeyedLists<QuizQuestionData>(j, "questionMaps"),
                             integerKeyedLists<QuizSettleItemData>(j, "dimMaps"));
}

Json UserTaskMergeData::toJson() const {
    Json out = Json::object();
    out["userTaskList"] = writeList(userTaskList);
    out["userQuizList"] = writeList(userQuizList);
    out["userSummaryList"] = writeList(userSummaryList);
    out["questionMaps"] = writeKeyedLists(questionMaps);
    out["dimMaps"] = writeKeyedLists(dimMaps);
    return out;
}

const UserDataList& UserTaskMergeData::list() const {
    if (!cache_.isEmpty()) return cache_;
    UserDataList combined;
    appendAll(combined, userQuizList);
    // Days are told apart by their local "MM-dd" (month × 100 + day; 0 for "/"), computed without
    // a time-zone lookup per summary.
    LocalMinutes minutes;
    QHash<int, QSet<QString>> textsByDay;
    for (const UserSummary& s : userSummaryList) {
        const qint64 key = minutes.key(s.createTime);
        int day = 0;
        if (key != LocalMinutes::kNoTime) {
            const QDate date = QDate(1970, 1, 1).addDays(LocalMinutes::day(key));
            day = date.month() * 100 + date.day();
        }
        QSet<QString>& seen = textsByDay[day];
        if (!seen.contains(s.text)) {
            combined.append(std::make_shared<const UserSummary>(s));
            seen.insert(s.text);
        }
    }
    sortByCreateTime(combined);
    cache_ = std::move(combined);
    return cache_;
}

void UserTaskMergeData::clean() { cache_ = UserDataList(); }

std::optional<UserSummary> UserTaskMergeData::queryMaxSummary(qint64 jsonId) const {
    std::optional<UserSummary> best;
    qsizetype bestItems = 0;
    for (auto it = userSummaryList.crbegin(); it != userSummaryList.crend(); ++it) {
        if (it->jsonId != jsonId) continue;
        const qsizetype items = it->categories().size();
        if (!best || items > bestItems) {
            best = *it;
            bestItems = items;
        }
    }
    return best;
}

UserDetailMerge UserDetailMerge::fromJson(const Json& j) {
    return UserDetailMerge{recordList<UserQuiz>(j, "userQuizList"),
                           recordList<UserSummary>(j, "userSummaryList"),
                           recordList<StatRecognizeSimple>(j, "statRecognizeList")};
}

Json UserDetailMerge::toJson() const {
    Json out = Json::object();
    out["userQuizList"] = writeList(userQuizList);
    out["userSummaryList"] = writeList(userSummaryList);
    out["statRecognizeList"] = writeList(statRecognizeList);
    return out;
}

UserDataList UserDetailMerge::list() const {
    UserDataList combined;
    appendAll(combined, userQuizList);
    appendAll(combined, userSummaryList);
    appendAll(combined, statRecognizeList);
    sortByCreateTime(combined);
    return combined;
}

UserMergeStat::UserMergeStat() : startTime(framework::Clock::nowMs()) {}

UserMergeStat UserMergeStat::generateStatList(const DeviceMergeDetailData& data) {
    UserMergeStat stat;
    stat.isEmpty = data.isEmpty();
    auto seeTime = [&stat](qint64 t) {
        stat.startTime = std::min(stat.startTime, t);
        stat.endTime = std::max(stat.endTime, t);
    };

    if (data.heartRateList && !data.heartRateList->isEmpty()) {
        qint64 sum = 0, lo = 10000, hi = 0;
        for (const DwdDeviceStaticHeartData& r : *data.heartRateList) {
            sum += r.onceHeartValue;
            lo = std::min(lo, r.onceHeartValue);
            hi = std::max(hi, r.onceHeartValue);
            seeTime(r.recordTime);
        }
        stat.avgHeartRate = meanText(sum, data.heartRateList->size());
        stat.minHeartRate = QString::number(lo);
        stat.maxHeartRate = QString::number(hi);
    }
    if (data.spo2List && !data.spo2List->isEmpty()) {
        qint64 lo = 10000, hi = 0;
        for (const DwdDeviceSpo2Data& r : *data.spo2List) {
            lo = std::min(lo, r.bloodOxygen);
            hi = std::max(hi, r.bloodOxygen);
            seeTime(r.recordTime);
        }
        stat.minSpo2 = QString::number(lo);
        stat.maxSpo2 = QString::number(hi);
    }
    if (data.totalStepList && !data.totalStepList->isEmpty()) {
        qint64 sum = 0, hi = 0;
        for (const DwdDeviceTotalStepData& r : *data.totalStepList) {
            sum += r.totalStep;
            hi = std::max(hi, r.totalStep);
            seeTime(r.recordTime);
        }
        stat.avgSteps = meanText(sum, data.totalStepList->size());
        stat.maxSteps = QString::number(hi);
    }
    if (data.sleepList && !data.sleepList->isEmpty()) {
        QSet<int> days;
        qint64 total = 0, deep = 0, light = 0, rem = 0;
        for (const DwdDeviceSleepData& r : *data.sleepList) {
            if (r.arraySleepQuality.isEmpty()) continue;
            days.insert(QDateTime::fromMSecsSinceEpoch(r.recordTime).date().day());
            QList<qint64> codes;
            try {
                codes = r.perMinutesQuality();
            } catch (const framework::FormatError& e) {
                qDebug().noquote() << QStringLiteral("转换睡眠时间出现错误 ") + e.what();
                continue;
            }
            for (qint64 code : codes) {
                ++total;
                if (code == 1) ++deep;
                if (code == 2) ++light;
                if (code == 3) ++rem;
            }
            seeTime(r.recordTime);
        }
        if (const qint64 n = days.size(); n > 0) {
            stat.avgSleep = framework::formatMinutes(int(total / n));
            stat.avgDeepSleep = framework::formatMinutes(int(deep / n));
            stat.avgLightSleep = framework::formatMinutes(int(light / n));
            stat.avgRemSleep = framework::formatMinutes(int(rem / n));
        }
    }

    auto figure = [&stat](const char* label, const QString& value) {
        stat.statList.append({QString::fromUtf8(label), value, false});
    };
    auto header = [&stat](const char* label) {
        stat.statList.append({QString::fromUtf8(label), QString(), true});
    };
    figure("平均心率", stat.avgHeartRate);
    figure("最低心率", stat.minHeartRate);
    figure("最高心率", stat.maxHeartRate);
    header("血糖");
    figure("最低血氧", stat.minSpo2);
    figure("最高血氧", stat.maxSpo2);
    header("运动");
    figure("平均步数", stat.avgSteps);
    figure("最高步数", stat.maxSteps);
    header("睡眠");
    figure("均眼动", stat.avgRemSleep);
    figure("均浅睡", stat.avgLightSleep);
    figure("均深睡", stat.avgDeepSleep);
    figure("均睡眠", stat.avgSleep);
    return stat;
}

QString UserMergeStat::startTimeString() const {
    return framework::formatTime(startTime, QStringLiteral("/"), QStringLiteral("yyyy-MM-dd"));
}

QString UserMergeStat::endTimeString() const {
    return framework::formatTime(endTime, QStringLiteral("/"), QStringLiteral("yyyy-MM-dd"));
}

QString UserMergeStat::toString() const {
    if (isEmpty) return QString();
    QString out = QStringLiteral("时间范围：") + startTimeString() + QStringLiteral(" - ") +
                  endTimeString() + u'\n';
    for (const UserMergeStatItem& item : statList) {
        if (item.isHeader) continue;
        out += item.label + QStringLiteral("：") + item.value + u'\n';
    }
    return out;
}

Json UserMergeTableRow::toJson() const {
    auto orNull = [](const auto& record) { return record ? record->toJson() : Json(nullptr); };
    Json out = Json::object();
    out["userId"] = userId;
    out["datetime"] = datetime.toStdString();
    out["recordTime"] = recordTime;
    out["hrvData"] = orNull(hrvData);
    out["staticHeartData"] = orNull(staticHeartData);
    out["spo2data"] = orNull(spo2data);
    out["sleepData"] = orNull(sleepData);
    out["sleepQualityData"] = orNull(sleepQualityData);
    out["detailStepData"] = orNull(detailStepData);
    out["bloodPressureData"] = orNull(bloodPressureData);
    out["temperatureData"] = orNull(temperatureData);
    return out;
}

}  // namespace models
