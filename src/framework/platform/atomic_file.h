#pragma once

#include <QByteArray>
#include <QString>

namespace framework {

// The mode of a file the atomic writer leaves: Kept gives a new file the default mode and keeps
// an existing file's; UserOnly makes it readable and writable by its owner only (0600) from the
// moment it appears under its name.
enum class FileAccess { Kept, UserOnly };

// Writes `data` to `path` through a temporary file of its own in the target's folder, synced to
// disk before it is renamed over the target, then syncs the folder: a reader, a crash or a
// concurrent writer (another thread or process) never sees or leaves a torn file, only the old
// file or one whole new one. Creates missing parent folders and removes the "<path>.tmp" an
// earlier writer may have left. Throws IoError; the target is then as it was. Any thread.
void writeFileAtomically(const QString& path, const QByteArray& data,
                         FileAccess access = FileAccess::Kept);

// Copies `source` to `target` with the same guarantees, streamed in 1 MiB chunks so a large
// file is never held in memory. Returns the number of bytes copied. Throws IoError when the
// source cannot be read or the target cannot be written; the target is then as it was. Any
// thread.
qint64 copyFileAtomically(const QString& source, const QString& target,
                          FileAccess access = FileAccess::Kept);

}  // namespace framework
