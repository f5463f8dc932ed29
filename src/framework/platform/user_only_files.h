#pragma once

#include <QString>

namespace framework {

// Files and folders that hold account or health data are readable by their owner only (0600
// files in 0700 folders). Any thread.

// Creates the folder with its missing parents and makes the folder itself user-only (the
// parents keep their modes). Throws IoError when it cannot be created; a folder whose mode
// cannot be narrowed is logged and kept.
void makeUserOnlyFolder(const QString& path);

// Creates a missing file empty and user-only, so it is never readable by others, and narrows
// an existing one; for a SQLite file also its "-wal" and "-shm" files, where they exist. Throws
// IoError when the file cannot be created; a mode that cannot be narrowed is logged.
void restrictFileToUser(const QString& path, bool withSqliteCompanions = false);

}  // namespace framework
