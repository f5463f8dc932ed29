#pragma once

#include <QByteArray>
#include <QString>

namespace framework {

// Writes `data` to `path` through a temporary file of its own in the target's folder, synced to
// disk before it is renamed over the target, then syncs the folder: a reader, a crash or a
// concurrent writer (another thread or process) never sees or leaves a torn file, only the old
// file or one whole new one. Creates missing parent folders and removes the "<path>.tmp" an
// earlier writer may have left. Throws IoError; the target is then as it was. Any thread.
void writeFileAtomically(const QString& path, const QByteArray& data);

}  // namespace framework
