#pragma once

#include <QString>
#include <QtGlobal>

#include "velmora/core/scenario/plugin/scenario_subject_ref.h"

namespace agent_benches {

// Which account, project and workspace directory a research bench runs for.
struct ScholarBenchWorkspaceBinding {
    QString hostId;
    qint64 accountId = 0;
    velmora::ScenarioSubjectRef subject;
    QString workspacePath;
    QString projectName;

    static inline const QString kHostId = QStringLiteral("research-desktop");

    // Subject: profile type "project", the project id, the id in decimal as workspace id.
    // Throws velmora::InvalidArgumentError naming "scholar_bench.workspace_binding_invalid" unless
    // the project id is positive and the workspace path and project name are not blank.
    static ScholarBenchWorkspaceBinding create(qint64 accountId, qint64 projectId,
                                               const QString& projectName,
                                               const QString& workspacePath);

    bool isValid() const { return subject.isValid() && !workspacePath.trimmed().isEmpty(); }

    bool operator==(const ScholarBenchWorkspaceBinding&) const = default;
};

}  // namespace agent_benches
