#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/utils/date_utils.h"

namespace models {

// One research subject as every subject endpoint sends it, and the payload the user mode keeps
// as JSON text: decoding what toJson wrote gives the same record.
struct UserSubject {
    qint64 id = -1;
    qint64 userId = -1;  // below 1: no account bound
    std::optional<qint64> clinicalId;
    qint64 researchId = -1;
    QString name;
    qint64 gender = 0;  // 1 male, 2 female
    qint64 age = 0;
    qint64 groupId = -1;
    qint64 status = 0;  // 0 inactive
    std::optional<QString> subjectNum;
    std::optional<QString> subjectIndex;
    std::optional<QString> subjectNo;
    std::optional<QString> remark;
    std::optional<QString> code;
    std::optional<QString> phoneNumber;
    std::optional<QString> reportActivity;  // JSON text: day key -> count
    std::optional<QString> deviceActivity;
    qint64 baseTime = 0;  // epoch milliseconds
    qint64 createTime = 0;
    qint64 updateTime = 0;
    std::optional<QString> researchName;
    std::optional<QString> projectName;
    std::optional<QString> groupName;
    std::optional<qint64> assistantId;
    std::optional<QString> assistantName;
    std::optional<QString> referrerName;
    std::optional<QString> collectionName;
    std::optional<QString> guardianName;
    std::optional<QString> guardianPhone;
    std::optional<QString> caregiverName;
    std::optional<QString> relationship;
    std::optional<QString> familyNum;
    std::optional<qint64> familyAge;
    // -1: no figure.
    qint64 mainProgress = -1;
    qint64 mainAverage = -1;
    qint64 subProgress = -1;
    qint64 subAverage = -1;
    qint64 taskProgress = -1;
    qint64 taskTotal = -1;

    // Required: id, name, gender, age, groupId, status, baseTime, createTime, updateTime. A
    // missing required key or any key of the wrong type throws JsonTypeError.
    static UserSubject fromJson(const framework::Json& j);
    // All 39 keys, absent values as null; the activity maps are not written.
    framework::Json toJson() const;

    QString subjectNumStr() const;  // "无编号" for an absent or empty number
    bool hasIndex() const;
    QString phoneNumberHide() const;  // "未绑定", or an 11-character number masked "abc****hijk"
    QString baseTimeStr() const;      // local "yyyy-MM-dd HH:mm"
    // The seven days up to the first read (today first), each with its count from the activity
    // text. Built once per record value and kept; a text that is not a JSON object of counts
    // gives zeros and one warning, never an exception.
    const framework::UsageMap& reportActivityMap() const;
    const framework::UsageMap& deviceActivityMap() const;

    // Equal in the 39 fields; the cached maps play no part.
    bool operator==(const UserSubject&) const = default;

private:
    // A map built at its first read; copies carry it, comparisons ignore it.
    struct ActivityCache {
        mutable std::optional<framework::UsageMap> map;
        bool operator==(const ActivityCache&) const { return true; }
    };
    ActivityCache _reportActivityMap;
    ActivityCache _deviceActivityMap;
};

}  // namespace models
