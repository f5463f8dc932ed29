#pragma once

#include <QString>

namespace velmora {

// The tenant code where it becomes a folder or a lock scope: `merchant` when it is not empty,
// else the configured default tenant; a code that is not one safe path component (or holds ":")
// gives way to the configured default, with a warning, and an unsafe default to the empty text
// (the bare kind directories). UI thread (reads Config).
QString harnessPathTenant(const QString& merchant);

}  // namespace velmora
