#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>

#include "velmora/core/task/models/workspace_directory.h"

namespace velmora {

// What a scan of one folder found: its tree, or that no folder is there.
struct WorkspaceScanResult {
    std::optional<WorkspaceDirectory> tree;
};

// Builds the tree of `path` (a folder that exists) on the calling thread, touching nothing but
// the file system: entries in listing order, hidden ones included; folders named in `ignored`
// left out; a link followed only when its target lies inside the scanned folder and is not a
// folder being scanned already; unreadable folders kept empty and unreadable entries left out,
// each with a warning. Safe on a worker thread.
WorkspaceScanResult scanWorkspaceFolder(const QString& path, const QSet<QString>& ignored,
                                        const QDateTime& scanTime);

}  // namespace velmora
