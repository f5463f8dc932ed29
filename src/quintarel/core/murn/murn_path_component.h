#pragma once

#include <QString>

namespace quintarel {

// True when `name` may become one path component: non-empty, not "." or "..", no "/", "\",
// ":", NUL or other control character, and equal to its own base name.
bool isSafePathComponent(const QString& name);

// Throws std::invalid_argument "MurnDirectoryService: unsafe " + `argumentName` when `name` is
// no safe path component.
void requireSafePathComponent(const QString& name, const char* argumentName);

}  // namespace quintarel
