#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One file of a subject (a picture or a recording) as the server registered it.
struct SubjectCollect {
    static constexpr qint64 kRecording = 2;
    static constexpr qint64 kPicture = 7;

    qint64 id = -1;
    qint64 subjectId = -1;
    qint64 researchId = -1;
    QString name;
    QString url;  // empty for a local placeholder
    std::optional<QString> path;
    std::optional<QString> jobId;
    std::optional<QString> content;
    std::optional<QString> remark;
    qint64 stat = 0;  // a recording's length in whole seconds
    qint64 size = 0;
    qint64 type = kRecording;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    // Every key but path, jobId, content and remark is required; throws JsonTypeError.
    static SubjectCollect fromJson(const framework::Json& j);
    framework::Json toJson() const;

    // The placeholder of a recording in progress, stamped with the current time.
    static SubjectCollect ins(qint64 subjectId, qint64 researchId, const QString& name);

    QString createTimeStr() const;  // local "yyyy-MM-dd HH:mm"
    // Type 7 shows as a picture, every other type as a recording.
    bool isPicture() const { return type == kPicture; }
    bool operator==(const SubjectCollect&) const = default;
};

}  // namespace models
