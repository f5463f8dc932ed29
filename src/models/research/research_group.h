#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A group of a research project as the subject client lists it.
struct ResearchGroup {
    qint64 id = -1;
    qint64 userId = -1;
    QString name;
    std::optional<QString> description;
    qint64 scope = 0;
    qint64 type = 0;
    qint64 status = 0;
    qint64 projectId = -1;
    qint64 subjectNavId = -1;  // below 1: none
    qint64 researchNavId = -1;
    std::optional<QString> numPrefix;
    std::optional<bool> autoNum;
    qint64 showHealthy = 1;
    qint64 pushWithMsg = 0;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;
    bool selected = false;
    QString subjectTags;
    QString researchTags;
    QString phases = QStringLiteral("0W");

    // Required: id, userId, name, scope, type, status, projectId, subjectNavId, researchNavId,
    // selected. Throws JsonTypeError.
    static ResearchGroup fromJson(const framework::Json& j);
    framework::Json toJson() const;

    // "/" for an absent time or one below 1, else the local date "yy年MM月dd日".
    QString startTimeStr() const;
    QString endTimeStr() const;
    QString toString() const;
    bool operator==(const ResearchGroup&) const = default;
};

// The text form of a group record's JSON for logs: "ResearchGroup{id: 7, userId: …}" with the
// logged keys in order, each value in its text form (an absent one as "null"). Shared by the
// two group records.
QString researchGroupText(const framework::Json& group);

}  // namespace models
