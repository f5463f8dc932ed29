#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "quintarel/models/extended_workspace.h"

namespace quintarel {

// The rules for the folders and aliases of extended workspaces. No state; any thread.
class WorkspacePathValidator {
public:
    // ^[a-z0-9_]{1,32}$.
    static bool isValidAlias(const QString& alias);

    // False for a folder that may not be mounted: "/" and anything at or below (compared by
    // whole components, links resolved, a missing folder by its absolute clean path) "/System",
    // "/usr", "/bin", "/etc", "/var", "/proc", "/sys", "/dev", "/boot", "/root",
    // "C:\Windows", "C:\Program Files", a hidden folder directly under the home folder, or the
    // application's data folder; also for a path with a control character.
    static bool isSafe(const QString& path);

    // The alias the add dialog proposes: "project", "kb", "ws", or for a client the folder's
    // last name lower-cased, each character outside a-z0-9 as "_", at most 24 ("client" for
    // none); the first of base, base_2 … base_99 not in use, else base_ + (nowMs % 100000).
    static QString autoAlias(ExtendedWorkspaceType type, const QString& path,
                             const QStringList& aliasesInUse,
                             std::optional<qint64> nowMs = std::nullopt);
};

}  // namespace quintarel
