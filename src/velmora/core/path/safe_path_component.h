#pragma once

#include <QString>

namespace velmora {

// A text that can stand as one folder name: not empty, not "." or "..", and holding neither "/"
// nor "\\" (so it is its own last path component) nor a control character (a line feed would
// split the log lines and listings that name it).
bool isSafePathComponent(const QString& text);

// A tenant code as a folder or lock scope: a safe path component without ":", or empty. An
// unsafe one gives Config::defaultMerchant (empty when that is unsafe too), with a warning that
// names `caller`.
QString safeMerchant(const QString& merchant, const char* caller);

}  // namespace velmora
