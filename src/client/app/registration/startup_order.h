#pragma once

#include <QString>
#include <QStringList>

namespace client {

// The start-up types of the subsystems that exist, in the order the composition root registers
// them (dependency order, subsystems interleaved). A subsystem inserts its types at their
// place in this list when it adds its module.
const QStringList& startupOrder();

// The position of `type` in startupOrder(), or the list's length when it is not there.
qsizetype startupRank(const QString& type);

}  // namespace client
