#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A research subject as the subject endpoints send it; the shell uses these fields.
struct UserSubject {
    qint64 id = -1;
    qint64 userId = -1;
    qint64 researchId = -1;
    qint64 groupId = -1;
    QString name;
    std::optional<QString> subjectNum;
    std::optional<QString> subjectIndex;
    std::optional<QString> subjectNo;
    std::optional<qint64> gender;
    std::optional<qint64> age;
    std::optional<qint64> status;
    std::optional<qint64> baseTime;  // epoch milliseconds
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;

    // "id" and "name" are required; a value of the wrong type throws JsonTypeError.
    static UserSubject fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const UserSubject&) const = default;
};

}  // namespace models
