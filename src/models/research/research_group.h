#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One group (arm) of a research project as the project, group and schedule screens and the subject
// client use it.
struct ResearchGroup {
    qint64 id = -1;
    qint64 userId = -1;
    QString name;
    std::optional<QString> description;
    qint64 scope = 0;
    qint64 type = 0;
    qint64 status = 0;
    qint64 projectId = -1;
    qint64 subjectNavId = -1;   // self-rating navigation content
    qint64 researchNavId = -1;  // observer-rating navigation content
    qint64 showHealthy = 1;
    qint64 pushWithMsg = 0;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;
    bool selected = false;  // the project's default group
    QString subjectTags;
    QString researchTags;
    std::optional<QString> numPrefix;
    bool autoNum = false;
    QString phases = QStringLiteral("0W");  // a phase list, see ResearchPhases

    // Required: id, userId, name, scope, type, status, projectId, subjectNavId, researchNavId,
    // selected. Throws JsonTypeError.
    static ResearchGroup fromJson(const framework::Json& j);
    // All 22 keys in a fixed order, empty optionals as null.
    framework::Json toJson() const;

    // "/" for an absent time or one below 1, else the local date "yy年MM月dd日".
    QString startTimeStr() const;
    QString endTimeStr() const;
    // "ResearchGroup{id: 7, userId: …, researchTags: …}" for logs; an absent value as "null".
    QString toString() const;

    bool operator==(const ResearchGroup&) const = default;
};

}  // namespace models
