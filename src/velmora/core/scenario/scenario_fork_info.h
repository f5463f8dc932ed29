#pragma once

#include <QDateTime>
#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// Where a forked scenario came from.
struct ScenarioForkInfo {
    QString sourceScenarioId;
    QString sourceVersion;
    QString sourceContentSha256;
    QDateTime forkedAt;  // UTC

    // Throws framework::FormatError "Scenario fork metadata must be an object" for a value that is
    // not an object, and "Scenario fork metadata is incomplete" when a trimmed text is empty or
    // "forkedAt" is no ISO-8601 date-time.
    static ScenarioForkInfo fromJson(const framework::Json& j);
    framework::Json toJson() const;

    bool operator==(const ScenarioForkInfo&) const = default;
};

}  // namespace velmora
