#pragma once

#include <QColor>
#include <QList>

namespace models {

// The twenty series colours every server-described chart draws from, in their fixed order
// (two greens and two reds appear twice).
const QList<QColor>& chartColorPool();
// The pool entry at `index` modulo the pool size (negative indices wrap as well).
QColor chartPoolColor(qint64 index);

}  // namespace models
