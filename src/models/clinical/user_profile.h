#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A clinician's profile of a patient (unrelated to the personal agent's profile). Required:
// "id", "doctorId", "name", "type", "status", "gender", "age", "createTime", "updateTime".
struct UserProfile {
    qint64 id = -1;
    qint64 doctorId = -1;
    std::optional<qint64> userId;
    std::optional<qint64> groupId;
    std::optional<qint64> projectId;
    std::optional<qint64> guardianId;
    std::optional<QString> clinicalNum;
    std::optional<QString> clinicalIndex;
    std::optional<QString> visitNo;
    QString name;
    std::optional<QString> remark;
    std::optional<QString> content;
    std::optional<QString> code;
    std::optional<QString> phone;
    std::optional<qint64> bindStatus;
    qint64 type = 0;
    qint64 status = 0;
    double stars = 0;
    qint64 gender = 0;
    qint64 age = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    std::optional<QString> nickName;
    std::optional<QString> avatarUrl;
    std::optional<QString> phoneNumber;
    std::optional<QString> doctorName;

    static UserProfile fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const UserProfile&) const = default;
};

}  // namespace models
