#pragma once

#include <QCoroTask>
#include <QString>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "framework/core/json/json.h"

namespace agent_benches {

// The account, library, project and workspace a local draft is filed under.
class ZareveAuthoringLocalDraftBinding {
public:
    // The project is always "research-zareve-library". Throws ZareveArgumentError
    // "Zareve local draft binding: <value>" for the first value that is not a stable id.
    ZareveAuthoringLocalDraftBinding(qint64 accountId, QString libraryId, QString workspaceId);

    const QString& accountId() const { return _accountId; }
    const QString& libraryId() const { return _libraryId; }
    const QString& projectId() const { return _projectId; }
    const QString& workspaceId() const { return _workspaceId; }
    Json toJson() const;
    bool operator==(const ZareveAuthoringLocalDraftBinding&) const = default;

private:
    QString _accountId;
    QString _libraryId;
    QString _projectId;
    QString _workspaceId;
};

// Writes local drafts under <root>/zareve-drafts/account-<a>/library-<l>/project-<p>/
// workspace-<w>/<draftId>.json ("zareve-authoring-local-draft/v1"). Nothing reads them back.
class FileZareveAuthoringDraftStore {
public:
    FileZareveAuthoringDraftStore(ZareveAuthoringLocalDraftBinding binding, QString rootDirectory);

    const ZareveAuthoringLocalDraftBinding& binding() const { return _binding; }
    QString directory() const;
    // Throws ZareveArgumentError "draftId: <value>" for a draft id that is not a stable id, and
    // framework::IoError when the file cannot be written; an older draft then stays whole.
    QCoro::Task<void> save(ZareveAuthoringDelivery delivery);

private:
    ZareveAuthoringLocalDraftBinding _binding;
    QString _rootDirectory;
};

}  // namespace agent_benches
