#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/research/research_group.h"

namespace research {

// One research project with its groups, in the order the server sent them.
struct ResearchProjectDetail {
    qint64 id = -1;
    QString name;
    QString description;
    std::optional<qint64> dutyMode;  // 0 open follow-up, 1 by the assigned examiner
    QList<models::ResearchGroup> researchGroup;
    qint64 startTime = 0;
    qint64 endTime = 0;

    // Required: id, name, description, researchGroup, startTime, endTime. Throws JsonTypeError,
    // also for a group that fails its own reader.
    static ResearchProjectDetail fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const ResearchProjectDetail&) const = default;
};

}  // namespace research
