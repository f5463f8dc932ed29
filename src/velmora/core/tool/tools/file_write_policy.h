#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora {

// The refusal text when writing `utf8` to `path` breaks the workspace write policy (the size
// limit, or an extension it bars, in any letter case), else nullopt. Any thread.
std::optional<QString> writeBlockReason(const QString& path, const QByteArray& utf8);

}  // namespace velmora
