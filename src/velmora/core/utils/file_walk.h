#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The regular files below `directory` at any depth, in the order the file system lists them;
// links are neither listed nor followed. A missing directory gives none; one that cannot be
// read throws framework::IoError naming it.
QStringList filesBelow(const QString& directory);

}  // namespace velmora
