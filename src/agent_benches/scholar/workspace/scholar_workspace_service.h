#pragma once

#include <QCoroTask>
#include <QString>

#include "agent_benches/scholar/workspace/scholar_project_manifest.h"

namespace agent_benches {

struct ScholarArtifactDraft;

// Creates or checks project workspaces. Stateless.
class ScholarWorkspaceService {
public:
    // Binds a new workspace (its folders and "project.json") or checks that an existing one
    // belongs to `projectId`, returning its manifest; an existing workspace is never rewritten.
    // The account's "projects" folder is created readable by its owner only. Throws
    // ScholarWorkspaceException with the codes "scholar.workspace.*".
    QCoro::Task<ScholarProjectManifest> ensureWorkspace(QString root, qint64 accountId,
                                                        qint64 projectId,
                                                        QString projectName) const;
    // Writes the draft's content to outputs/<reports|charts|papers>/<draft file name> (again
    // over the same file for the same draft) and returns that workspace-relative path. Throws
    // ScholarWorkspaceException "scholar.workspace.artifact_name_invalid" or
    // "scholar.workspace.artifact_save_failed", and std::invalid_argument
    // "scholar.workspace.artifact_type_unknown:<type>".
    QCoro::Task<QString> saveArtifact(QString root, ScholarArtifactDraft draft) const;
};

}  // namespace agent_benches
