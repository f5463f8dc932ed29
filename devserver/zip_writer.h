#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace devserver {

// A zip archive in memory holding the entries in order, deflated, names in UTF-8 (the way Office
// writes its packages). Throws std::runtime_error when the archive cannot be written.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries);

}  // namespace devserver
