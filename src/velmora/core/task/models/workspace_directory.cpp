#include "velmora/core/task/models/workspace_directory.h"

#include <QStringList>

#include "velmora/core/utils/json_date_time.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

using framework::Json;
namespace json = framework::json;

namespace {

void collectFiles(const WorkspaceDirectory& directory, QList<WorkspaceFile>& out) {
    out.append(directory.files);
    for (const WorkspaceDirectory& sub : directory.subdirectories) collectFiles(sub, out);
}

qsizetype countFiles(const WorkspaceDirectory& directory) {
    qsizetype count = directory.files.size();
    for (const WorkspaceDirectory& sub : directory.subdirectories) count += countFiles(sub);
    return count;
}

}  // namespace

QList<WorkspaceFile> WorkspaceDirectory::allFiles() const {
    QList<WorkspaceFile> out;
    collectFiles(*this, out);
    return out;
}

qsizetype WorkspaceDirectory::totalFileCount() const { return countFiles(*this); }

Json WorkspaceDirectory::toJson() const {
    Json fileList = Json::array();
    for (const WorkspaceFile& file : files) fileList.push_back(file.toJson());
    Json subList = Json::array();
    for (const WorkspaceDirectory& sub : subdirectories) subList.push_back(sub.toJson());
    return {{"id", id},
            {"name", name},
            {"path", path},
            {"taskId", json::orNull(taskId)},
            {"patientId", json::orNull(patientId)},
            {"files", fileList},
            {"subdirectories", subList},
            {"createdAt", toIsoLocal(createdAt)},
            {"modifiedAt", toIsoLocal(modifiedAt)},
            {"isSystem", isSystem},
            {"metadata", metadata.value_or(Json(nullptr))}};
}

QString WorkspaceDirectory::toString() const {
    QStringList fileTexts;
    for (const WorkspaceFile& file : files) fileTexts << file.toString();
    QStringList subTexts;
    for (const WorkspaceDirectory& sub : subdirectories) subTexts << sub.toString();
    return QStringLiteral("WorkspaceDirectory(id: ") + id + ", name: " + name + ", path: " + path +
           ", taskId: " + taskId.value_or("null") + ", patientId: " + patientId.value_or("null") +
           ", files: [" + fileTexts.join(", ") + "], subdirectories: [" + subTexts.join(", ") +
           "], createdAt: " + toIsoLocal(createdAt) + ", modifiedAt: " + toIsoLocal(modifiedAt) +
           ", isSystem: " + (isSystem ? "true" : "false") +
           ", metadata: " + (metadata ? json::dump(*metadata) : QStringLiteral("null")) + ")";
}

}  // namespace velmora
