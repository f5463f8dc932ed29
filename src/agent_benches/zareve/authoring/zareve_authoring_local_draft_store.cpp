#include "agent_benches/zareve/authoring/zareve_authoring_local_draft_store.h"

#include <QDir>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "velmora/core/path/path_confinement.h"

namespace agent_benches {

ZareveAuthoringLocalDraftBinding::ZareveAuthoringLocalDraftBinding(qint64 accountId,
                                                                   QString libraryId,
                                                                   QString workspaceId)
    : _accountId(QString::number(accountId)),
      _libraryId(std::move(libraryId)),
      _projectId(QStringLiteral("research-zareve-library")),
      _workspaceId(std::move(workspaceId)) {
    for (const QString* value : {&_accountId, &_libraryId, &_projectId, &_workspaceId}) {
        if (!isZareveStableId(*value)) {
            throw ZareveArgumentError(QStringLiteral("Zareve local draft binding: ") + *value);
        }
    }
}

Json ZareveAuthoringLocalDraftBinding::toJson() const {
    Json j = Json::object();
    j["accountId"] = _accountId;
    j["libraryId"] = _libraryId;
    j["projectId"] = _projectId;
    j["workspaceId"] = _workspaceId;
    return j;
}

FileZareveAuthoringDraftStore::FileZareveAuthoringDraftStore(
    ZareveAuthoringLocalDraftBinding binding, QString rootDirectory)
    : _binding(std::move(binding)), _rootDirectory(std::move(rootDirectory)) {}

QString FileZareveAuthoringDraftStore::directory() const {
    QString path = QDir(_rootDirectory).filePath(QStringLiteral("zareve-drafts"));
    for (const QString& segment : {QStringLiteral("account-") + _binding.accountId(),
                                   QStringLiteral("library-") + _binding.libraryId(),
                                   QStringLiteral("project-") + _binding.projectId(),
                                   QStringLiteral("workspace-") + _binding.workspaceId()}) {
        path = QDir(path).filePath(segment);
    }
    return path;
}

QCoro::Task<void> FileZareveAuthoringDraftStore::save(ZareveAuthoringDelivery delivery) {
    if (!isZareveStableId(delivery.draftId)) {
        throw ZareveArgumentError(QStringLiteral("draftId: ") + delivery.draftId);
    }
    const QString path = QDir(directory()).filePath(delivery.draftId + QStringLiteral(".json"));
    // The ids cannot leave the folder, but zareve-drafts/ itself may be a link out of the root.
    if (!velmora::isConfinedTo(QDir::cleanPath(path), QDir::cleanPath(_rootDirectory))) {
        throw framework::IoError(QStringLiteral("draft file outside the workspace: ") + path);
    }
    Json file = Json::object();
    file["schemaVersion"] = "zareve-authoring-local-draft/v1";
    file["binding"] = _binding.toJson();
    file["delivery"] = delivery.toJson();
    framework::writeFileAtomically(path, QByteArray::fromStdString(file.dump(2)));
    co_return;
}

}  // namespace agent_benches
