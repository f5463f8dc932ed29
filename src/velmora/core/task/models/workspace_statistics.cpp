#include "velmora/core/task/models/workspace_statistics.h"

namespace velmora {

framework::Json WorkspaceStatistics::toJson() const {
    return {{"totalFiles", totalFiles},
            {"totalDirectories", totalDirectories},
            {"totalSize", totalSize},
            {"aiGeneratedFiles", aiGeneratedFiles}};
}

QString WorkspaceStatistics::toString() const {
    return QStringLiteral(
               "WorkspaceStatistics(totalFiles: %1, totalDirectories: %2, totalSize: "
               "%3, aiGeneratedFiles: %4)")
        .arg(totalFiles)
        .arg(totalDirectories)
        .arg(totalSize)
        .arg(aiGeneratedFiles);
}

}  // namespace velmora
