#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace research {

// One member (researcher account) of a research project.
struct ResearchMember {
    qint64 id = -1;
    qint64 userId = -1;
    qint64 projectId = -1;
    QString userName;
    QString phone;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;

    // Required: id, userId, projectId, userName, phone. Throws JsonTypeError.
    static ResearchMember fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // createTime as the local "yyyy-MM-dd HH:mm"; "/" when it is absent or below 1.
    QString createTimeStr() const;

    bool operator==(const ResearchMember&) const = default;
};

}  // namespace research
