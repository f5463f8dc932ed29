#pragma once

#include <QByteArray>
#include <QString>

namespace framework {

// Writes `data` to `path` + ".tmp", flushes it to disk and renames it over `path`, so a reader
// sees either the old file or the whole new one. Creates missing parent folders. Throws IoError.
void writeFileAtomically(const QString& path, const QByteArray& data);

}  // namespace framework
