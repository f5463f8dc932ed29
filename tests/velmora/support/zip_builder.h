#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace velmora_testing {

// A zip archive in memory holding the entries in order, deflated (the way Office writes its
// packages).
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries);

}  // namespace velmora_testing
