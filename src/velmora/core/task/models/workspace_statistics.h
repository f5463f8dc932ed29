#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// The summary the workspace store computes from its files.
struct WorkspaceStatistics {
    qint64 totalFiles = 0;
    qint64 totalDirectories = 0;
    qint64 totalSize = 0;
    qint64 aiGeneratedFiles = 0;

    framework::Json toJson() const;
    // "WorkspaceStatistics(totalFiles: 1, totalDirectories: 0, totalSize: 2, aiGeneratedFiles: 0)".
    QString toString() const;
    bool operator==(const WorkspaceStatistics&) const = default;
};

}  // namespace velmora
