#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The reason, current issues, specific goals and a wellness score.
struct ConsultTarget {
    std::optional<QString> reason;
    QList<QString> currentIssues;
    QList<QString> specificGoals;
    std::optional<qint64> wellnessScore;

    static ConsultTarget fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ConsultTarget&) const = default;
};

}  // namespace models
