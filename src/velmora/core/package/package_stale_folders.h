#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

class PackageFileOperations;

// Removes what interrupted installations left in `directory`: every folder (hidden ones too)
// whose name starts with one of `prefixes` and for whose path `abandoned` holds. A folder that
// cannot be removed is logged as "<who>: Cannot remove <path>: <error> (non-fatal)" and left.
// Returns the removed paths. Any thread.
QStringList removeStaleFolders(PackageFileOperations& files, const QString& directory,
                               const QStringList& prefixes,
                               const std::function<bool(const QString& path)>& abandoned,
                               const QString& who);

}  // namespace velmora
