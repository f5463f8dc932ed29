#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"

#include "velmora/core/provider/providers/provider_errors.h"

namespace agent_benches {

ScholarBenchWorkspaceBinding ScholarBenchWorkspaceBinding::create(qint64 accountId,
                                                                  qint64 projectId,
                                                                  const QString& projectName,
                                                                  const QString& workspacePath) {
    if (projectId <= 0 || workspacePath.trimmed().isEmpty() || projectName.trimmed().isEmpty()) {
        throw velmora::InvalidArgumentError(
            QStringLiteral("binding"), QStringLiteral("scholar_bench.workspace_binding_invalid"));
    }
    return ScholarBenchWorkspaceBinding{
        kHostId, accountId,
        velmora::ScenarioSubjectRef{QStringLiteral("project"), projectId,
                                    QString::number(projectId)},
        workspacePath, projectName};
}

}  // namespace agent_benches
