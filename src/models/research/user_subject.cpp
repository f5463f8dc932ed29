#include "models/research/user_subject.h"

#include <algorithm>
#include <limits>

#include "framework/core/json/json_fields.h"
#include "models/models_logging.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kUserSubjectFields = json::fields<UserSubject>(
    "UserSubject", json::required("id", &UserSubject::id),
    json::field("userId", &UserSubject::userId),
    json::field("clinicalId", &UserSubject::clinicalId),
    json::field("researchId", &UserSubject::researchId), json::required("name", &UserSubject::name),
    json::required("gender", &UserSubject::gender), json::required("age", &UserSubject::age),
    json::required("groupId", &UserSubject::groupId),
    json::required("status", &UserSubject::status),
    json::field("subjectNum", &UserSubject::subjectNum),
    json::field("subjectIndex", &UserSubject::subjectIndex),
    json::field("subjectNo", &UserSubject::subjectNo), json::field("remark", &UserSubject::remark),
    json::field("code", &UserSubject::code), json::field("phoneNumber", &UserSubject::phoneNumber),
    json::field("reportActivity", &UserSubject::reportActivity),
    json::field("deviceActivity", &UserSubject::deviceActivity),
    json::required("baseTime", &UserSubject::baseTime),
    json::required("createTime", &UserSubject::createTime),
    json::required("updateTime", &UserSubject::updateTime),
    json::field("researchName", &UserSubject::researchName),
    json::field("projectName", &UserSubject::projectName),
    json::field("groupName", &UserSubject::groupName),
    json::field("assistantId", &UserSubject::assistantId),
    json::field("assistantName", &UserSubject::assistantName),
    json::field("referrerName", &UserSubject::referrerName),
    json::field("collectionName", &UserSubject::collectionName),
    json::field("guardianName", &UserSubject::guardianName),
    json::field("guardianPhone", &UserSubject::guardianPhone),
    json::field("caregiverName", &UserSubject::caregiverName),
    json::field("relationship", &UserSubject::relationship),
    json::field("familyNum", &UserSubject::familyNum),
    json::field("familyAge", &UserSubject::familyAge),
    json::field("mainProgress", &UserSubject::mainProgress),
    json::field("mainAverage", &UserSubject::mainAverage),
    json::field("subProgress", &UserSubject::subProgress),
    json::field("subAverage", &UserSubject::subAverage),
    json::field("taskProgress", &UserSubject::taskProgress),
    json::field("taskTotal", &UserSubject::taskTotal));

// The seven days of now, each with its count in `text` (an object of day key to count).
framework::UsageMap activityMap(const std::optional<QString>& text, const char* key) {
    framework::UsageMap map = framework::buildUsageMap();
    if (!text || text->isEmpty()) return map;
    framework::Json counts;
    try {
        counts = json::parse(*text);
    } catch (const framework::JsonTypeError&) {
    }
    if (!counts.is_object()) {
        qCWarning(lcResearch) << "UserSubject:" << key << "is not an object of day counts";
        return map;
    }
    for (auto& [day, count] : map) {
        const auto it = counts.find(day.toStdString());
        if (it == counts.end()) continue;
        if (!it->is_number()) {
            qCWarning(lcResearch) << "UserSubject:" << key << "holds a count that is no number";
            continue;
        }
        count = int(std::clamp(it->get<double>(), double(std::numeric_limits<int>::min()),
                               double(std::numeric_limits<int>::max())));
    }
    return map;
}

}  // namespace

UserSubject UserSubject::fromJson(const framework::Json& j) { return kUserSubjectFields.decode(j); }

framework::Json UserSubject::toJson() const { return kUserSubjectFields.encode(*this); }

QString UserSubject::subjectNumStr() const {
    return subjectNum && !subjectNum->isEmpty() ? *subjectNum : QStringLiteral("无编号");
}

bool UserSubject::hasIndex() const { return subjectIndex && !subjectIndex->isEmpty(); }

QString UserSubject::phoneNumberHide() const {
    if (!phoneNumber) return QStringLiteral("未绑定");
    if (phoneNumber->size() != 11) return *phoneNumber;
    return phoneNumber->left(3) + QStringLiteral("****") + phoneNumber->right(4);
}

QString UserSubject::baseTimeStr() const {
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(baseTime));
}

const framework::UsageMap& UserSubject::reportActivityMap() const {
    if (!_reportActivityMap.map) {
        _reportActivityMap.map = activityMap(reportActivity, "reportActivity");
    }
    return *_reportActivityMap.map;
}

const framework::UsageMap& UserSubject::deviceActivityMap() const {
    if (!_deviceActivityMap.map) {
        _deviceActivityMap.map = activityMap(deviceActivity, "deviceActivity");
    }
    return *_deviceActivityMap.map;
}

}  // namespace models
