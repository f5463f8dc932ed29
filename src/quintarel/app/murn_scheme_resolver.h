#pragma once

#include <QCoroTask>
#include <QString>

#include "velmora/core/path/resolved_path.h"

namespace quintarel {

// The path resolver's "murn://" scheme: the registered MurnDirectoryService's file for the
// path, sandboxed. Fails with "Cannot resolve: " + the path when it maps to nothing (no such
// path, one leaving its Murn's folder, or no personal agents signed in). UI thread.
QCoro::Task<velmora::ResolvedPath> resolveMurnPath(QString path);

}  // namespace quintarel
