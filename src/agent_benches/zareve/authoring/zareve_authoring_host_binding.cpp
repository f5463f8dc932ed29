#include "agent_benches/zareve/authoring/zareve_authoring_host_binding.h"

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"

namespace agent_benches {

const QString ZareveAuthoringHostBinding::kProjectId = QStringLiteral("research-zareve-library");
const QString ZareveBenchWorkspaceBinding::kHostId = QStringLiteral("research-desktop");

ZareveAuthoringHostBinding::ZareveAuthoringHostBinding(qint64 accountId, QString libraryId,
                                                       QString workspaceId)
    : _subject{QStringLiteral("account"), accountId, workspaceId},
      _libraryId(std::move(libraryId)),
      _projectId(kProjectId),
      _workspaceId(std::move(workspaceId)) {
    if (!_subject.isValid() || !isZareveStableId(_libraryId) || !isZareveStableId(_projectId) ||
        !isZareveStableId(_workspaceId))
        throw ZareveArgumentError(QStringLiteral("zareve_authoring.host_binding_invalid"));
}

ZareveBenchWorkspaceBinding::ZareveBenchWorkspaceBinding(ZareveAuthoringHostBinding authoring,
                                                         QString workspacePath, QString hostId)
    : _hostId(std::move(hostId)),
      _authoring(std::move(authoring)),
      _workspacePath(std::move(workspacePath)) {
    if (_hostId.trimmed().isEmpty() || _workspacePath.trimmed().isEmpty())
        throw ZareveArgumentError(QStringLiteral("zareve_bench.workspace_binding_invalid"));
}

}  // namespace agent_benches
