#pragma once

#include <QString>

namespace velmora {

// A name that may become one folder: not empty, not "." or "..", and holding neither "/" nor
// "\\".
bool isSafePathComponent(const QString& text);

}  // namespace velmora
