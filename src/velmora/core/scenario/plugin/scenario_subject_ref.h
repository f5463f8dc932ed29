#pragma once

#include <QString>

namespace velmora {

// The subject a scenario app runs for, built by the host bench.
struct ScenarioSubjectRef {
    QString profileType;  // "account", "project", "patient", …
    qint64 profileId = -1;
    QString workspaceId;  // of the subject's resolved workspace; empty when none

    // A profile type that is not blank and a profile id above 0.
    bool isValid() const { return !profileType.trimmed().isEmpty() && profileId > 0; }

    bool operator==(const ScenarioSubjectRef&) const = default;
};

}  // namespace velmora
