#pragma once

#include <QString>

namespace velmora {

class PackageFileOperations;

// Puts a staged package in place of `target`: a directory already there is renamed to `backup`,
// then `staging` is renamed to `target`, then the backup is removed. When a rename fails and the
// old directory was moved, whatever reached `target` is removed and the backup renamed back, so
// the target and the backup are never both missing; the error is rethrown as a
// std::runtime_error with `failurePrefix` before its text (a failing rollback throws its own
// error instead). A backup that cannot be removed after the swap is only logged: the new package
// is in place. UI or worker thread.
void swapIntoPlace(PackageFileOperations& operations, const QString& staging, const QString& target,
                   const QString& backup, const QString& failurePrefix);

// Microseconds since the Unix epoch, for staging and backup names.
qint64 packageStampMicros();

}  // namespace velmora
