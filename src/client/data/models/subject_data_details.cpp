#include "client/data/models/subject_data_details.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace client {

namespace {

namespace json = framework::json;

constexpr auto kSubjectDataDetailsFields = json::fields<SubjectDataDetails>(
    "SubjectDataDetails", json::required("quizList", &SubjectDataDetails::quizList),
    json::required("summaryList", &SubjectDataDetails::summaryList),
    json::required("reportList", &SubjectDataDetails::reportList));

}  // namespace

qint64 createTimeOf(const SubjectDataRecord& record) {
    return std::visit([](const framework::UserData& r) { return r.createTime; }, record);
}

void SubjectDataDetails::resetList() {
    if (isEmpty()) return;
    QList<SubjectDataRecord> merged;
    merged.reserve(quizList.size() + summaryList.size() + reportList.size());
    for (const auto& r : quizList) merged.append(r);
    for (const auto& r : summaryList) merged.append(r);
    for (const auto& r : reportList) merged.append(r);
    // Each time is read once; a stable sort keeps the reply's order for equal times.
    QList<std::pair<qint64, qsizetype>> order;
    order.reserve(merged.size());
    for (qsizetype i = 0; i < merged.size(); ++i) order.append({createTimeOf(merged[i]), i});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    QList<SubjectDataRecord> sorted;
    sorted.reserve(merged.size());
    QList<SubjectDataDetailNavList> days;
    QHash<QDate, qsizetype> dayIndex;  // an invalid date keys the records without a time
    // Sorted records of one day come together: the local day is looked up only when a time
    // leaves the day of the record before.
    qint64 dayFirst = 0;
    qint64 dayLast = -1;
    qsizetype current = -1;
    for (const auto& [time, index] : order) {
        sorted.append(std::move(merged[index]));
        if (current < 0 || time < 1 || time < dayFirst || time > dayLast) {
            const QDate day = time < 1 ? QDate() : QDateTime::fromMSecsSinceEpoch(time).date();
            dayFirst = time < 1 ? 0 : day.startOfDay().toMSecsSinceEpoch();
            dayLast = time < 1 ? -1 : day.addDays(1).startOfDay().toMSecsSinceEpoch() - 1;
            auto found = dayIndex.constFind(day);
            if (found == dayIndex.constEnd()) {
                found = dayIndex.insert(day, days.size());
                days.append({framework::formatTime(time, QStringLiteral("/"),
                                                   QStringLiteral("yyyy 年 MM 月 dd 日")),
                             {}});
            }
            current = *found;
        }
        days[current].list.append(sorted.last());
    }
    mergedList = std::move(sorted);
    navList = std::move(days);
}

SubjectDataDetails SubjectDataDetails::fromJson(const framework::Json& j) {
    return kSubjectDataDetailsFields.decode(j);
}

framework::Json SubjectDataDetails::toJson() const {
    return kSubjectDataDetailsFields.encode(*this);
}

}  // namespace client
